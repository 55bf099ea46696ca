/*
 * Builds the text-printing page and turns its controls into printer jobs. The constructor lays out
 * the widgets but wires only the memo and the two hidden boxes; the print, feed, cut and file
 * buttons are not connected in this file. Each job slot reads the controls, copies what it needs
 * by value into a lambda and hands it to executar. executar runs the lambda through the session's
 * printer and, when it completes, may show an error box and ask for a status check. The enabled
 * state of "Imprimir" is recomputed by cbPrintFileClick whenever the memo or the file mode
 * changes. carregar and salvar move control states to and from the settings store under fixed
 * keys.
 */
#include "pages/TfrmImpressao.h"
#include "pages/StoredControls.h"

#include "core/Host.h"
#include "core/Mensagem.h"
#include "pages/PageLayout.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "commands/TextPrinting.h"
#include "core/Texto.h"

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

// The filter is built from TextPrinting's Latin-1 constant, so the chooser uses the same pattern
// text as the printing code.
const QString TfrmImpressao::odOpenFileFilter = QString::fromLatin1(TextPrinting::kFileFilter);

TfrmImpressao::TfrmImpressao(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmImpressao"));
    // The page has a fixed size taken from the shared printing layout, so every rectangle below is
    // an absolute pixel position inside it.
    setFixedSize(printing::PageWidth, printing::PageHeight);

    lblTextoImpressao = place<QLabel>(this, "lblTextoImpressao", {16, 6, 480, 26},
                                      QStringLiteral("Impressão de texto"));
    printing::styleTitle(lblTextoImpressao);

    // Kept for the settings store; not shown.
    chkFormatado = place<QCheckBox>(this, "chkFormatado", {16, 36, 160, 20},
                                    QStringLiteral("Texto formatado"));
    // A hidden box still keeps its checked state. salvar writes that state and carregar restores
    // it, and chkFormatado's state still goes into every text job.
    chkFormatado->hide();
    chkKanji = place<QCheckBox>(this, "chkKanji", {184, 36, 120, 20}, QStringLiteral("Kanji"));
    chkKanji->hide();

    gpbTipoImpressao = place<QGroupBox>(this, "gpbTipoImpressao", {16, 57, 164, 192},
                                        QStringLiteral("Tipo de impressão"));
    rdbImpressaoNormal = place<QRadioButton>(gpbTipoImpressao, "rdbImpressaoNormal",
                                             {12, 28, 144, 22}, QStringLiteral("Normal"));
    rdbImpressaoNormal->setChecked(true);
    rdbImpressaoElite = place<QRadioButton>(gpbTipoImpressao, "rdbImpressaoElite",
                                            {12, 54, 144, 22}, QStringLiteral("Elite"));
    rdbImpressaoCondensado = place<QRadioButton>(gpbTipoImpressao, "rdbImpressaoCondensado",
                                                 {12, 80, 144, 22},
                                                 QStringLiteral("Condensado"));

    gpbTipoFormatacao = place<QGroupBox>(this, "gpbTipoFormatacao", {188, 57, 176, 192},
                                         QStringLiteral("Tipo de formatação"));
    chkFormatacaoNegrito = place<QCheckBox>(gpbTipoFormatacao, "chkFormatacaoNegrito",
                                            {12, 28, 156, 22}, QStringLiteral("Negrito"));
    chkFormatacaoItalico = place<QCheckBox>(gpbTipoFormatacao, "chkFormatacaoItalico",
                                            {12, 54, 156, 22}, QStringLiteral("Itálico"));
    chkFormatacaoSublinhado = place<QCheckBox>(gpbTipoFormatacao, "chkFormatacaoSublinhado",
                                               {12, 80, 156, 22},
                                               QStringLiteral("Sublinhado"));
    chkLarguraDupla = place<QCheckBox>(gpbTipoFormatacao, "chkLarguraDupla",
                                       {12, 106, 156, 22}, QStringLiteral("Largura dupla"));
    chkAlturaDupla = place<QCheckBox>(gpbTipoFormatacao, "chkAlturaDupla",
                                      {12, 132, 156, 22}, QStringLiteral("Altura dupla"));
    // Only the settings store turns quadruple size on; never shown.
    chkQuadrupleSize = place<QCheckBox>(gpbTipoFormatacao, "chkQuadrupleSize",
                                        {12, 158, 156, 22}, QStringLiteral("Quadruple size"));
    chkQuadrupleSize->hide();
    // chkQuadrupleSize and chkFormatacaoExpandido share the rectangle at {12, 158}, but both are
    // hidden, so they never overlap on screen. The quadruple box is also disabled, so the user
    // cannot toggle it, yet its checked state is still copied into each text job.
    chkQuadrupleSize->setEnabled(false);
    chkFormatacaoExpandido = place<QCheckBox>(gpbTipoFormatacao, "chkFormatacaoExpandido",
                                              {12, 158, 156, 22},
                                              QStringLiteral("Expandido"));
    chkFormatacaoExpandido->hide();

    memTexto = place<QPlainTextEdit>(this, "memTexto", {374, 75, 348, 174});
    // With a fixed-pitch font and no wrapping, each memo line stays on one row, matching how
    // linhasDoTexto splits the text into printer lines.
    memTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    memTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cbPrintFile = place<QCheckBox>(this, "cbPrintFile", {16, 263, 96, 22},
                                   QStringLiteral("Arquivo:"));
    ePrintFilename = place<QLineEdit>(this, "ePrintFilename", {116, 262, 570, 24});
    ePrintFilename->setReadOnly(true);
    btTextFile = place<QPushButton>(this, "btTextFile", {692, 261, 30, 26}, QStringLiteral("..."));

    btoFeed = place<QPushButton>(this, "btoFeed", {258, 314, 110, 30}, QStringLiteral("Feed"));
    btoCortaParcial = place<QPushButton>(this, "btoCortaParcial", {374, 314, 110, 30},
                                         QStringLiteral("Cortar parcial"));
    btoCortaTotal = place<QPushButton>(this, "btoCortaTotal", {490, 314, 110, 30},
                                       QStringLiteral("Cortar total"));
    btoImprimirTexto = place<QPushButton>(this, "btoImprimirTexto", {612, 314, 110, 30},
                                          QStringLiteral("Imprimir"));

    // Only these three signals are connected here. Any memo edit re-runs the enabling rule of
    // "Imprimir" through memTextoChange.
    connect(memTexto, &QPlainTextEdit::textChanged, this, &TfrmImpressao::memTextoChange);
    connect(chkFormatado, &QCheckBox::clicked, this, &TfrmImpressao::chkFormatadoClick);
    connect(chkKanji, &QCheckBox::clicked, this, &TfrmImpressao::chkKanjiClick);
}

void TfrmImpressao::ligar(Session *session)
{
    m_session = session;
}

void TfrmImpressao::aoEntrar()
{
    // Each time the page is entered, the two hidden boxes and the two group boxes go back to their
    // designed heights, whatever moved them before.
    chkFormatado->move(chkFormatado->x(), 36);
    chkKanji->move(chkKanji->x(), 36);
    gpbTipoImpressao->move(gpbTipoImpressao->x(), 57);
    gpbTipoFormatacao->move(gpbTipoFormatacao->x(), 57);
    // This line first enables "Imprimir" from the memo alone. In file mode, cbPrintFileClick then
    // overrides it with TextPrinting::printEnabled, so this order lets the file rule win.
    btoImprimirTexto->setEnabled(!memTexto->toPlainText().isEmpty());
    if (cbPrintFile->isChecked())
        cbPrintFileClick();
}

QStringList TfrmImpressao::linhasDoTexto() const
{
    const QString texto = memTexto->toPlainText();
    // An empty memo yields no lines at all, not one empty line.
    if (texto.isEmpty())
        return {};
    QStringList linhas = texto.split(u'\n');
    // Only one trailing empty piece is dropped. "a\nb\n" splits into ["a","b",""] and yields
    // ["a","b"], while "a\n\n" yields ["a",""], keeping the blank line the user typed.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

void TfrmImpressao::executar(std::function<TextPrinting::Outcome(PrinterLibrary &, Host &)> trabalho)
{
    // The box after a failed job, the status check after a good one.
    m_session->printer().run(this, std::move(trabalho), [this](const TextPrinting::Outcome &resultado) {
        // The two checks are independent, so a single outcome can both show the error box and emit
        // verificacaoStatusPedida.
        if (resultado.failure.failed())
            caixaErro(m_session->host(), resultado.failure.text());
        if (resultado.refreshStatus)
            emit verificacaoStatusPedida();
    });
}

void TfrmImpressao::btoImprimirTextoClick()
{
    if (cbPrintFile->isChecked()) {
        // The library opens the path as the file system's own bytes, whatever letters it holds.
        const QByteArray arquivo = QFile::encodeName(ePrintFilename->text());
        // The encoded path is copied into the job, so the job keeps the name shown at click time.
        // The return that follows means no pitch or formatting control affects a file job.
        executar([arquivo](PrinterLibrary &lib, Host &host) { return TextPrinting::printFile(lib, host, arquivo); });
        return;
    }

    TextPrinting::TextJob job;
    // Elite is the fallback. Normal checked gives Normal, Condensado checked gives Condensed, and
    // any other case, including no radio checked, gives Elite.
    job.pitch = rdbImpressaoNormal->isChecked()       ? TextPrinting::TextJob::Normal
                : rdbImpressaoCondensado->isChecked() ? TextPrinting::TextJob::Condensed
                                                      : TextPrinting::TextJob::Elite;
    job.bold = chkFormatacaoNegrito->isChecked();
    job.italic = chkFormatacaoItalico->isChecked();
    job.underline = chkFormatacaoSublinhado->isChecked();
    job.doubleWidth = chkLarguraDupla->isChecked();
    job.doubleHeight = chkAlturaDupla->isChecked();
    // quadruple is copied even though its box is hidden, so a value restored by carregar still
    // goes into the job.
    job.quadruple = chkQuadrupleSize->isChecked();
    job.formatted = chkFormatado->isChecked();
    job.lines = linhasDoTexto();
    // The whole job is copied into the lambda, so later edits on the page cannot change a job
    // already handed to executar.
    executar([job](PrinterLibrary &lib, Host &host) { return TextPrinting::printText(lib, host, job); });
}

void TfrmImpressao::btoFeedClick()
{
    executar([](PrinterLibrary &lib, Host &host) { return TextPrinting::feed(lib, host); });
}

void TfrmImpressao::btoCortaParcialClick()
{
    // The parallel flag is read once, at click time, and copied into the job; the job never reads
    // the page's field itself.
    const bool paralela = m_paralela;
    executar([paralela](PrinterLibrary &lib, Host &host) { return TextPrinting::partialCut(lib, host, paralela); });
}

void TfrmImpressao::btoCortaTotalClick()
{
    executar([](PrinterLibrary &lib, Host &host) { return TextPrinting::totalCut(lib, host); });
}

void TfrmImpressao::btTextFileClick()
{
    const QString arquivo = m_session->host().openFileName(this, QString(), QString(), odOpenFileFilter);
    // An empty name means the chooser was cancelled, so the previous path and file mode stay as
    // they were.
    if (arquivo.isEmpty())
        return;
    ePrintFilename->setText(arquivo);
    // setChecked does not emit QCheckBox::clicked, so the enabling rule is called by hand right
    // after file mode is switched on.
    cbPrintFile->setChecked(true);
    cbPrintFileClick();
}

void TfrmImpressao::cbPrintFileClick()
{
    // The rule itself lives in TextPrinting::printEnabled, which is given the file mode, the path
    // and the memo text; this page only applies its answer.
    btoImprimirTexto->setEnabled(TextPrinting::printEnabled(cbPrintFile->isChecked(), ePrintFilename->text(),
                                                            memTexto->toPlainText()));
}

void TfrmImpressao::memTextoChange()
{
    cbPrintFileClick();
}

// Enables each listed control whether chkFormatado was just checked or unchecked. Nothing on this
// page disables them again.
void TfrmImpressao::chkFormatadoClick()
{
    // Quadruple size stays as the settings store left it: it is never offered here.
    for (QWidget *w : std::initializer_list<QWidget *>{
             gpbTipoImpressao, gpbTipoFormatacao, rdbImpressaoNormal, rdbImpressaoElite, rdbImpressaoCondensado,
             chkFormatacaoNegrito, chkFormatacaoItalico, chkFormatacaoSublinhado, chkLarguraDupla, chkAlturaDupla,
             chkFormatacaoExpandido})
        w->setEnabled(true);
}

void TfrmImpressao::chkKanjiClick()
{
    // Intentionally empty: the kanji box is only saved and restored.
}

// ----- remembered settings -----

void TfrmImpressao::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    // The formatted flag is restored first. When loadCheck reports true, its handler runs,
    // enabling the pitch and formatting controls before their own values are loaded.
    if (loadCheck(store, QStringLiteral("ImpressaoFormatado"), chkFormatado))
        chkFormatadoClick();
    // The text itself ("ImpressaoMemo") is kept in the store but never brought back.
    loadChoice(store, QStringLiteral("ImpressaoTipoFonte"),
               {rdbImpressaoNormal, rdbImpressaoElite, rdbImpressaoCondensado});
    loadCheck(store, QStringLiteral("ImpressaoNegrito"), chkFormatacaoNegrito);
    loadCheck(store, QStringLiteral("ImpressaoItalico"), chkFormatacaoItalico);
    loadCheck(store, QStringLiteral("ImpressaoSublinhado"), chkFormatacaoSublinhado);
    loadCheck(store, QStringLiteral("ImpressaoExpandido"), chkFormatacaoExpandido);
    loadCheck(store, QStringLiteral("PrintFile"), cbPrintFile);
    loadText(store, QStringLiteral("PrintFilename"), ePrintFilename);
    // This is the only place the hidden quadruple box gets a value. Its key comes after the file
    // settings, in the same order salvar writes them.
    loadCheck(store, QStringLiteral("QuadrupleSize"), chkQuadrupleSize);
    if (loadCheck(store, QStringLiteral("CheckKanji"), chkKanji))
        chkKanjiClick();
    loadCheck(store, QStringLiteral("CheckLarguraDupla"), chkLarguraDupla);
    loadCheck(store, QStringLiteral("CheckAlturaDupla"), chkAlturaDupla);
}

void TfrmImpressao::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    // Keys are written in the same order carregar reads them, plus ImpressaoMemo, which only this
    // side uses.
    saveCheck(store, QStringLiteral("ImpressaoFormatado"), chkFormatado);
    // The memo is stored with CR LF line breaks, so "a\nb" is saved as "a\r\nb".
    saveText(store, QStringLiteral("ImpressaoMemo"), memTexto->toPlainText().split(u'\n').join(QStringLiteral("\r\n")));
    saveChoice(store, QStringLiteral("ImpressaoTipoFonte"),
               {rdbImpressaoNormal, rdbImpressaoElite, rdbImpressaoCondensado});
    saveCheck(store, QStringLiteral("ImpressaoNegrito"), chkFormatacaoNegrito);
    saveCheck(store, QStringLiteral("ImpressaoItalico"), chkFormatacaoItalico);
    saveCheck(store, QStringLiteral("ImpressaoSublinhado"), chkFormatacaoSublinhado);
    saveCheck(store, QStringLiteral("ImpressaoExpandido"), chkFormatacaoExpandido);
    saveCheck(store, QStringLiteral("PrintFile"), cbPrintFile);
    saveText(store, QStringLiteral("PrintFilename"), ePrintFilename->text());
    saveCheck(store, QStringLiteral("QuadrupleSize"), chkQuadrupleSize);
    saveCheck(store, QStringLiteral("CheckKanji"), chkKanji);
    saveCheck(store, QStringLiteral("CheckLarguraDupla"), chkLarguraDupla);
    saveCheck(store, QStringLiteral("CheckAlturaDupla"), chkAlturaDupla);
}
