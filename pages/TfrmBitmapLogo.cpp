/*
 * Stacks the bitmap frame and the logo frame in one place and shows one at a time, following the
 * Bitmap/Logo radios. Feed, cuts and printing are sent as jobs through the session's printer. Each
 * outcome may show an error box and may emit verificacaoStatusPedida, and the logo frame's own
 * status requests are relayed through the same signal. Printing reads the bitmap frame's path,
 * flag, radios and size edits, or the logo frame's choice and ticked logos. ligar must come before
 * any button handler, since every handler reaches the host or printer through m_session.
 */
#include "pages/TfrmBitmapLogo.h"

#include "LanguageTable.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "pages/PageLayout.h"
#include "pages/TfrmBitmap.h"
#include "pages/TfrmLogo.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

TfrmBitmapLogo::TfrmBitmapLogo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmBitmapLogo"));
    setFixedSize(printing::PageWidth, printing::PageHeight);

    lblBitmapImpressao = place<QLabel>(this, "lblBitmapImpressao", {16, 6, 480, 26},
                                       QStringLiteral("Impressão de bitmap e logo"));
    printing::styleTitle(lblBitmapImpressao);

    // Both frames share one place; the bitmap frame is the one shown at first.
    frmLogo1 = new TfrmLogo(this);
    frmLogo1->setObjectName(QStringLiteral("frmLogo1"));
    frmLogo1->move(16, 42);
    frmLogo1->hide();
    frmBitmap1 = new TfrmBitmap(this);
    frmBitmap1->setObjectName(QStringLiteral("frmBitmap1"));
    frmBitmap1->move(16, 42);

    gpbBitmapLogo = place<QGroupBox>(this, "gpbBitmapLogo", {16, 306, 226, 44});
    rdbBitmap = place<QRadioButton>(gpbBitmapLogo, "rdbBitmap", {12, 11, 100, 22},
                                    QStringLiteral("Bitmap"));
    rdbBitmap->setChecked(true);
    rdbLogo = place<QRadioButton>(gpbBitmapLogo, "rdbLogo", {120, 11, 100, 22},
                                  QStringLiteral("Logo"));

    btoFeed = place<QPushButton>(this, "btoFeed", {258, 314, 110, 30}, QStringLiteral("Feed"));
    btoCortaParcial = place<QPushButton>(this, "btoCortaParcial", {374, 314, 110, 30},
                                         QStringLiteral("Cortar parcial"));
    btoCortaTotal = place<QPushButton>(this, "btoCortaTotal", {490, 314, 110, 30},
                                       QStringLiteral("Cortar total"));
    btoImprimirBitmap = place<QPushButton>(this, "btoImprimirBitmap", {612, 314, 110, 30},
                                           QStringLiteral("Imprimir"));

    connect(btoImprimirBitmap, &QPushButton::clicked, this,
            &TfrmBitmapLogo::btoImprimirBitmapClick);
    connect(rdbBitmap, &QRadioButton::clicked, this, &TfrmBitmapLogo::rdbBitmapClick);
    connect(rdbLogo, &QRadioButton::clicked, this, &TfrmBitmapLogo::rdbLogoClick);
    // The bitmap frame's clear button is connected here rather than in the frame's own
    // constructor.
    connect(frmBitmap1->btoLimparBitmap, &QPushButton::clicked, frmBitmap1,
            &TfrmBitmap::btoLimparBitmapClick);
    // All three edits share one handler, and that handler checks all three whichever edit was
    // left.
    for (QLineEdit *edit : {frmBitmap1->txtAtributoAltura, frmBitmap1->txtAtributoLargura,
                            frmBitmap1->txtAtributoRotacionar})
        connect(edit, &QLineEdit::editingFinished, this,
                &TfrmBitmapLogo::frmBitmap1txtAtributoAlturaExit);
}

void TfrmBitmapLogo::ligar(Session *session)
{
    m_session = session;
    frmBitmap1->ligar(session);
    frmLogo1->ligar(session);
    // UniqueConnection stops a second call to ligar from adding a duplicate relay, which would
    // make each request emit twice.
    connect(frmLogo1, &TfrmLogo::verificacaoStatusPedida, this, &TfrmBitmapLogo::verificacaoStatusPedida,
            Qt::UniqueConnection);
}

// Only the logo frame receives the progress window.
void TfrmBitmapLogo::definirProgresso(ProgressWindow *progresso)
{
    frmLogo1->definirProgresso(progresso);
}

void TfrmBitmapLogo::executarTexto(std::function<TextPrinting::Outcome(PrinterLibrary &, Host &)> trabalho)
{
    // The result callback shows the failure box first and only then asks for a status check, so
    // both can happen for one job.
    m_session->printer().run(this, std::move(trabalho), [this](const TextPrinting::Outcome &resultado) {
        if (resultado.failure.failed())
            caixaErro(m_session->host(), resultado.failure.text());
        if (resultado.refreshStatus)
            emit verificacaoStatusPedida();
    });
}

void TfrmBitmapLogo::executarImpressao(std::function<ImagePrinting::PrintOutcome(PrinterLibrary &, Host &)> trabalho)
{
    m_session->printer().run(this, std::move(trabalho), [this](const ImagePrinting::PrintOutcome &resultado) {
        // resultText returns null for results that carry no message, and in that case no box is
        // shown.
        if (const char *texto = ImagePrinting::resultText(resultado.result))
            caixaErro(m_session->host(), translate(QString::fromLatin1(texto)));
        if (resultado.refreshStatus)
            emit verificacaoStatusPedida();
    });
}

void TfrmBitmapLogo::btoCortaParcialClick()
{
    // The flag is copied into the job, so the job carries the value it had at click time.
    const bool paralela = m_paralela;
    executarTexto([paralela](PrinterLibrary &lib, Host &host) { return TextPrinting::partialCut(lib, host, paralela); });
}

void TfrmBitmapLogo::btoCortaTotalClick()
{
    executarTexto([](PrinterLibrary &lib, Host &host) { return TextPrinting::totalCut(lib, host); });
}

void TfrmBitmapLogo::btoFeedClick()
{
    executarTexto([](PrinterLibrary &lib, Host &host) { return TextPrinting::feed(lib, host); });
}

void TfrmBitmapLogo::frmBitmap1btoCarregaBitmapClick()
{
    frmBitmap1->btoCarregaBitmapClick();
}

bool TfrmBitmapLogo::lerAtributos(int &altura, int &largura, int &rotacao)
{
    // Fields are parsed in order: height, width, rotation. On the first text that is not an
    // integer, for example an empty edit, a box shows "'' is not a valid integer value" and false
    // is returned. Values parsed before that have already been written. Negative numbers pass this
    // check.
    const std::pair<QLineEdit *, int *> campos[] = {{frmBitmap1->txtAtributoAltura, &altura},
                                                    {frmBitmap1->txtAtributoLargura, &largura},
                                                    {frmBitmap1->txtAtributoRotacionar, &rotacao}};
    for (const auto &[edit, valor] : campos) {
        bool ok = false;
        *valor = edit->text().toInt(&ok);
        if (!ok) {
            caixaErroAplicacao(m_session->host(),
                               QStringLiteral("'%1' is not a valid integer value").arg(edit->text()));
            return false;
        }
    }
    return true;
}

void TfrmBitmapLogo::btoImprimirBitmapClick()
{
    Host &host = m_session->host();
    if (rdbBitmap->isChecked()) {
        TfrmBitmap *b = frmBitmap1;
        // With no file chosen, the click does nothing and shows no box.
        if (b->caminhoImagem.isEmpty())
            return;
        if (!b->bitmapCarregado) {
            mensagem(host, translate(QString::fromLatin1(ImagePrinting::kNoImageLoaded)), Host::Information);
            return;
        }
        ImagePrinting::BitmapJob job;
        if (!lerAtributos(job.height, job.width, job.rotation))
            return;
        // The library opens the path as the file system's own bytes, whatever letters it holds.
        job.path = QFile::encodeName(b->caminhoImagem);
        job.landscape = b->rdbFormatoPaisagem->isChecked();
        job.transform = b->chkEspecial->isChecked();
        job.custom = b->gpdAtributoPersonalizado->isChecked();
        // Floyd-Steinberg is used whenever Bayer is not checked.
        job.floydSteinberg = !b->rdbBayer->isChecked();
        // The job is captured by value, so later changes to the page do not affect the print
        // already queued.
        executarImpressao([job](PrinterLibrary &lib, Host &h) { return ImagePrinting::printBitmap(lib, h, job); });
        return;
    }
    // With non-volatile logos chosen, the ticked logo numbers are printed; otherwise the
    // downloaded logo is printed, without any further check.
    if (frmLogo1->rdbLogoNV->isChecked()) {
        const QList<int> logos = frmLogo1->logosMarcados();
        if (logos.isEmpty()) {
            // Nothing is sent, and this is the only box.
            mensagem(host, translate(QString::fromLatin1(ImagePrinting::kNoLogoSelected)), Host::Information);
            return;
        }
        executarImpressao([logos](PrinterLibrary &lib, Host &h) { return ImagePrinting::printNvLogos(lib, h, logos); });
        return;
    }
    executarImpressao([](PrinterLibrary &lib, Host &h) { return ImagePrinting::printDlLogo(lib, h); });
}

void TfrmBitmapLogo::frmBitmap1txtAtributoAlturaExit()
{
    for (QLineEdit *edit : {frmBitmap1->txtAtributoAltura, frmBitmap1->txtAtributoLargura,
                            frmBitmap1->txtAtributoRotacionar}) {
        bool ok = false;
        const int valor = edit->text().toInt(&ok);
        // The first non-integer shows a box and stops, so edits after it are not checked.
        if (!ok) {
            caixaErroAplicacao(m_session->host(),
                               QStringLiteral("'%1' is not a valid integer value").arg(edit->text()));
            return;
        }
        // A negative value such as "-5" is replaced by "0" and the edit gets focus. When several
        // edits are negative, the last one keeps the focus.
        if (valor < 0) {
            edit->setText(QStringLiteral("0"));
            edit->setFocus();
        }
    }
}

void TfrmBitmapLogo::rdbBitmapClick()
{
    frmLogo1->hide();
    frmBitmap1->show();
    // Raising the frame puts it on top of the other frame, which occupies the same place.
    frmBitmap1->raise();
}

void TfrmBitmapLogo::rdbLogoClick()
{
    frmBitmap1->hide();
    frmLogo1->show();
    frmLogo1->raise();
}
