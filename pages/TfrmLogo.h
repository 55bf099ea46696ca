#pragma once

#include <QFrame>
#include <QStringList>

class ClickLabel;
class ProgressWindow;
class Session;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmIncluirLogo;

// The logo frame of the "Bitmap & Logo" page: the slot list, the preview with its
// position, the logo kind (non-volatile or volatile), upload, erase and the choice of the
// non-volatile logos to print.
class TfrmLogo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget *parent = nullptr);

    // Hands the frame the session it works in.
    void ligar(Session *session);
    // The progress window the upload shows (none: the upload shows none).
    void definirProgresso(ProgressWindow *progresso) { m_progresso = progresso; }

    // The numbers (1 … 7) of the checked "Logos para impressão" boxes, ascending.
    QList<int> logosMarcados() const;

    // Rebuilds the preview: validates the slots (a job), then copies their paths, adds up
    // their sizes and runs the size check.
    void visualizar();
    // The size check: the limit, then the first file; shows it and the position.
    bool verificaTamanhoArquivos(qint64 soma);
    // Removes the slots whose file the library did not find (answers in slot order).
    void verificaValidadeArquivos(const QList<bool> &encontrados);

    static constexpr int FrameWidth = 706;
    static constexpr int FrameHeight = 262;

    // Preview state: the slot paths copied at the last rebuild, the logo shown (1-based)
    // and the slot count at the last rebuild.
    QStringList arquivosLogo;
    int posicaoLogo = 0;
    int totalLogos = 0;

    TfrmIncluirLogo *frmIncluirLogo1;
    QLabel *imgLogo;
    ClickLabel *lblAnterior;
    QLabel *lblPosicao;
    ClickLabel *lblProximo;
    QRadioButton *rdbLogoNV;
    QRadioButton *rdbLogoDL;
    QPushButton *btoUpload;
    QPushButton *btoClear;
    QLabel *lblImpressaoLogo;
    QCheckBox *chkImpressaoLogo1;
    QCheckBox *chkImpressaoLogo2;
    QCheckBox *chkImpressaoLogo3;
    QCheckBox *chkImpressaoLogo4;
    QCheckBox *chkImpressaoLogo5;
    QCheckBox *chkImpressaoLogo6;
    QCheckBox *chkImpressaoLogo7;

signals:
    // A job went well: the main window checks the printer's state.
    void verificacaoStatusPedida();

public slots:
    void lblProximoClick();  // next logo in the preview
    void lblAnteriorClick(); // previous logo in the preview
    void rdbLogoNVClick();   // seven slots, 300 KiB, the print boxes shown
    void rdbLogoDLClick();   // one slot, 16 KiB, the print boxes hidden
    void btoUploadClick();   // validation, size check, progress, definition
    void btoClearClick();    // erases the non-volatile logos

private:
    // The slot paths (of the slots in use) as the file system's bytes.
    QList<QByteArray> caminhosDaLista() const;
    // Copies the slot paths into arquivosLogo and adds up their sizes; false (after the
    // application's error box) when a file cannot be opened.
    bool somarArquivos(qint64 &soma);
    void mostrarLogo(int posicao);
    void aposRemocao(int existentes);

    Session *m_session = nullptr;
    ProgressWindow *m_progresso = nullptr;
    bool m_naoVolatil = true; // the kind chosen before the last kind click
};
