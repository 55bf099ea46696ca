#pragma once

#include <QFrame>

class ClickLabel;
class QLineEdit;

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

    int getQuantidadeLogos() const { return quantidadeLogos; }
    void setQuantidadeLogos(int quantidade) { quantidadeLogos = quantidade; }

    // Slots in use, and the limits of the chosen logo kind (non-volatile at start).
    int quantidadeLogos = 0;
    int maxLogos = 7;
    int maxTamanho = 307200;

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
    void lblLogoClick();                    // behaviour comes with the logo management behaviour
    // Behind arquivo1 … arquivo7 and remover1 … remover7, with the slot number 1 … 7.
    void carregarEnderecoLogo(int slot);    // behaviour comes with the logo management behaviour
    void removerEnderecoLogo(int slot);     // behaviour comes with the logo management behaviour
};
