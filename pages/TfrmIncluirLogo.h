#pragma once

#include <QFrame>
#include <QStringList>

class ClickLabel;
class QLineEdit;
class Session;

// The logo slot list: up to seven numbered slots, each an edit with the bitmap's path,
// a "+" that chooses the file and a "-" that removes the slot. Rows are shown as slots
// come into use.
class TfrmIncluirLogo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmIncluirLogo(QWidget *parent = nullptr);

    static constexpr int FrameWidth = 310;
    static constexpr int FrameHeight = 262;
    static constexpr int SlotCount = 7;

    // Filter of the bitmap chooser `OpenPictureDialogLogo`.
    static const QString OpenPictureDialogLogoFilter;

    // Hands the frame the session it works in (its host shows the chooser and the boxes).
    void ligar(Session *session) { m_session = session; }

    int getQuantidadeLogos() const { return quantidadeLogos; }
    void setQuantidadeLogos(int quantidade) { quantidadeLogos = quantidade; }

    // Slots in use, and the limits of the chosen logo kind (non-volatile at start).
    int quantidadeLogos = 0;
    int maxLogos = 7;
    int maxTamanho = 307200;
    // The path of each slot's file (index 0 is slot 1); empty when no file was chosen.
    QStringList enderecosLogo = QStringList(SlotCount);

    // The path of slot i (1 … 7).
    QString getValorLogo(int slot) const;
    // The paths of the slots in use, in slot order.
    QStringList enderecosEmUso() const;
    // Removes slot `slot` without anything else: later slots move up one place, the last row
    // is emptied and hidden. False when no slot is in use.
    bool removerSlot(int slot);
    // Number of the slots in use whose file exists.
    int arquivosExistentes() const;

signals:
    // A file was chosen, or a slot removed with files left: the preview is to be rebuilt.
    void visualizacaoPedida();
    // A slot was removed; `existentes` slots in use still name existing files.
    void slotRemovido(int existentes);

public:

    ClickLabel *lblLogo;
    QLineEdit *logo1;
    QLineEdit *logo2;
    QLineEdit *logo3;
    QLineEdit *logo4;
    QLineEdit *logo5;
    QLineEdit *logo6;
    QLineEdit *logo7;
    ClickLabel *arquivo1;
    ClickLabel *arquivo2;
    ClickLabel *arquivo3;
    ClickLabel *arquivo4;
    ClickLabel *arquivo5;
    ClickLabel *arquivo6;
    ClickLabel *arquivo7;
    ClickLabel *remover1;
    ClickLabel *remover2;
    ClickLabel *remover3;
    ClickLabel *remover4;
    ClickLabel *remover5;
    ClickLabel *remover6;
    ClickLabel *remover7;

public slots:
    void lblLogoClick();                    // adds a slot up to the kind's limit
    // Behind arquivo1 … arquivo7 and remover1 … remover7, with the slot number 1 … 7.
    void carregarEnderecoLogo(int slot);    // chooses the slot's file, then the preview
    void removerEnderecoLogo(int slot);     // removes the slot, then preview and position

private:
    QLineEdit *edicao(int slot) const;
    void mostrarLinha(int slot, bool visivel);

    Session *m_session = nullptr;
};
