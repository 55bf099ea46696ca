#pragma once

#include "commands/ImagePrinting.h"
#include "commands/TextPrinting.h"

#include <QFrame>

#include <functional>

class Host;
class PrinterLibrary;
class ProgressWindow;
class Session;

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmBitmap;
class TfrmLogo;

// The "Bitmap & Logo" page: the bitmap frame or the logo frame, chosen by two radios,
// and the print, cut and feed buttons that serve both.
class TfrmBitmapLogo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmBitmapLogo(QWidget *parent = nullptr);

    // Hands the page (and its frames) the session it works in.
    void ligar(Session *session);
    // The progress window of the logo upload.
    void definirProgresso(ProgressWindow *progresso);
    // Whether the chosen interface is the parallel port (the partial cut waits for it).
    void definirInterfaceParalela(bool paralela) { m_paralela = paralela; }

    QLabel *lblBitmapImpressao;
    TfrmBitmap *frmBitmap1;
    TfrmLogo *frmLogo1;
    QGroupBox *gpbBitmapLogo;
    QRadioButton *rdbBitmap;
    QRadioButton *rdbLogo;
    QPushButton *btoImprimirBitmap;
    QPushButton *btoFeed;
    QPushButton *btoCortaParcial;
    QPushButton *btoCortaTotal;

signals:
    // A job went well: the main window checks the printer's state.
    void verificacaoStatusPedida();

public slots:
    // The main window connects the cut, feed and load buttons to these.
    void btoCortaParcialClick();              // the text page's partial cut
    void btoCortaTotalClick();                // the text page's total cut
    void btoFeedClick();                      // the text page's feed
    void frmBitmap1btoCarregaBitmapClick();   // the bitmap frame's load
    // The page's own handlers.
    void btoImprimirBitmapClick();            // the picture, the NV logos or the DL logo
    void frmBitmap1txtAtributoAlturaExit();   // negative sizes become 0
    void rdbBitmapClick();                    // the bitmap frame to the front
    void rdbLogoClick();                      // the logo frame to the front

private:
    // Reads height, width and rotation (in that order) as integers; on a text that is not
    // one, the conversion error's box and false.
    bool lerAtributos(int &altura, int &largura, int &rotacao);
    void executarTexto(std::function<TextPrinting::Outcome(PrinterLibrary &, Host &)> trabalho);
    void executarImpressao(std::function<ImagePrinting::PrintOutcome(PrinterLibrary &, Host &)> trabalho);

    Session *m_session = nullptr;
    bool m_paralela = false;
};
