/*
 * Builds a fixed-size Qt panel for printing text, a file, a feed or a cut. The constructor places
 * every widget at set coordinates and connects the text change and the two hidden check boxes.
 * ligar must run before any action, because the actions use the session and principal it stores.
 * Each action reads the widgets into a request, passes it to TextPrinting with the session's
 * printer library and host, and hands the outcome to concluir. concluir shows an error box or asks
 * the principal for a status check. Whether Imprimir is enabled is recomputed from the file check
 * box, the file name and the text on each text edit and file choice.
 */
#include "TfrmImpressao.h"

#include "Host.h"
#include "Mensagem.h"
#include "PageLayout.h"
#include "Principal.h"
#include "PrinterLibrary.h"
#include "Session.h"
#include "TextPrinting.h"
#include "Texto.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

// The filter given to the open-file dialog in btTextFileClick, taken from TextPrinting's constant.
const QString TfrmImpressao::odOpenFileFilter = QString::fromLatin1(TextPrinting::kFileFilter);

TfrmImpressao::TfrmImpressao(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmImpressao"));
    // The size is fixed to the page constants so that the absolute rectangles below fit.
    setFixedSize(printing::PageWidth, printing::PageHeight);

    lblTextoImpressao = place<QLabel>(this, "lblTextoImpressao", {16, 6, 480, 26},
                                      QStringLiteral("Impressão de texto"));
    printing::styleTitle(lblTextoImpressao);

    // Kept for the settings store; not shown.
    chkFormatado = place<QCheckBox>(this, "chkFormatado", {16, 36, 160, 20},
                                    QStringLiteral("Texto formatado"));
    // Hidden but still read: btoImprimirTextoClick copies its state into job.formatted.
    chkFormatado->hide();
    chkKanji = place<QCheckBox>(this, "chkKanji", {184, 36, 120, 20}, QStringLiteral("Kanji"));
    chkKanji->hide();

    gpbTipoImpressao = place<QGroupBox>(this, "gpbTipoImpressao", {16, 57, 164, 192},
                                        QStringLiteral("Tipo de impressão"));
    rdbImpressaoNormal = place<QRadioButton>(gpbTipoImpressao, "rdbImpressaoNormal",
                                             {12, 28, 144, 22}, QStringLiteral("Normal"));
    // Starting with Normal checked means one pitch is always chosen, since the radio buttons in
    // one group box exclude each other.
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
    // Also disabled, and chkFormatadoClick leaves it out of what it enables, so the user can never
    // change it here.
    chkQuadrupleSize->setEnabled(false);
    // Shares its rectangle with chkQuadrupleSize; both are hidden.
    chkFormatacaoExpandido = place<QCheckBox>(gpbTipoFormatacao, "chkFormatacaoExpandido",
                                              {12, 158, 156, 22},
                                              QStringLiteral("Expandido"));
    chkFormatacaoExpandido->hide();

    memTexto = place<QPlainTextEdit>(this, "memTexto", {374, 75, 348, 174});
    // Fixed-pitch font and no wrapping make each visible line one entry of linhasDoTexto.
    memTexto->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memTexto->setLineWrapMode(QPlainTextEdit::NoWrap);
    memTexto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memTexto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cbPrintFile = place<QCheckBox>(this, "cbPrintFile", {16, 263, 96, 22},
                                   QStringLiteral("Arquivo:"));
    ePrintFilename = place<QLineEdit>(this, "ePrintFilename", {116, 262, 570, 24});
    // Read-only, so the name changes only through the dialog in btTextFileClick.
    ePrintFilename->setReadOnly(true);
    btTextFile = place<QPushButton>(this, "btTextFile", {692, 261, 30, 26}, QStringLiteral("..."));

    btoFeed = place<QPushButton>(this, "btoFeed", {258, 314, 110, 30}, QStringLiteral("Feed"));
    btoCortaParcial = place<QPushButton>(this, "btoCortaParcial", {374, 314, 110, 30},
                                         QStringLiteral("Cortar parcial"));
    btoCortaTotal = place<QPushButton>(this, "btoCortaTotal", {490, 314, 110, 30},
                                       QStringLiteral("Cortar total"));
    btoImprimirTexto = place<QPushButton>(this, "btoImprimirTexto", {612, 314, 110, 30},
                                          QStringLiteral("Imprimir"));

    // Every edit recomputes whether Imprimir is enabled.
    connect(memTexto, &QPlainTextEdit::textChanged, this, &TfrmImpressao::memTextoChange);
    connect(chkFormatado, &QCheckBox::clicked, this, &TfrmImpressao::chkFormatadoClick);
    connect(chkKanji, &QCheckBox::clicked, this, &TfrmImpressao::chkKanjiClick);
}

// Must run before any action handler, since they dereference both pointers without a check.
void TfrmImpressao::ligar(Session *session, Principal *principal)
{
    m_session = session;
    m_principal = principal;
}

// Splits on newline only and drops one trailing empty entry: "a\nb\n" gives ["a","b"], "a\n\n"
// gives ["a",""], and empty text gives no lines.
QStringList TfrmImpressao::linhasDoTexto() const
{
    const QString texto = memTexto->toPlainText();
    if (texto.isEmpty())
        return {};
    QStringList linhas = texto.split(u'\n');
    if (linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

namespace {

// The box after a failed job, the status check after a good one.
void concluir(const TextPrinting::Outcome &resultado, Host &host, Principal *principal)
{
    // The two checks are independent, so a failed outcome can still ask for a status check.
    if (resultado.failure.failed())
        caixaErro(host, resultado.failure.text());
    if (resultado.refreshStatus)
        principal->verificarStatus();
}

} // namespace

void TfrmImpressao::btoImprimirTextoClick()
{
    PrinterLibrary &lib = m_session->library();
    Host &host = m_session->host();
    // File mode wins; the pitch and formatting boxes are then ignored.
    if (cbPrintFile->isChecked()) {
        concluir(TextPrinting::printFile(lib, host, converterUtf8(ePrintFilename->text())), host,
                 m_principal);
        return;
    }

    TextPrinting::TextJob job;
    // Normal wins, then Condensado; Elite is used when neither is checked.
    job.pitch = rdbImpressaoNormal->isChecked()       ? TextPrinting::TextJob::Normal
                : rdbImpressaoCondensado->isChecked() ? TextPrinting::TextJob::Condensed
                                                      : TextPrinting::TextJob::Elite;
    job.bold = chkFormatacaoNegrito->isChecked();
    job.italic = chkFormatacaoItalico->isChecked();
    job.underline = chkFormatacaoSublinhado->isChecked();
    job.doubleWidth = chkLarguraDupla->isChecked();
    job.doubleHeight = chkAlturaDupla->isChecked();
    // Comes from the hidden, disabled box, so it is whatever the settings store set.
    job.quadruple = chkQuadrupleSize->isChecked();
    job.formatted = chkFormatado->isChecked();
    job.lines = linhasDoTexto();
    concluir(TextPrinting::printText(lib, host, job), host, m_principal);
}

void TfrmImpressao::btoFeedClick()
{
    concluir(TextPrinting::feed(m_session->library(), m_session->host()), m_session->host(), m_principal);
}

void TfrmImpressao::btoCortaParcialClick()
{
    // The partial cut is the only action that also gets the principal's interfaceParalela value.
    concluir(TextPrinting::partialCut(m_session->library(), m_session->host(), m_principal->interfaceParalela()),
             m_session->host(), m_principal);
}

void TfrmImpressao::btoCortaTotalClick()
{
    concluir(TextPrinting::totalCut(m_session->library(), m_session->host()), m_session->host(), m_principal);
}

void TfrmImpressao::btTextFileClick()
{
    // An empty result leaves the field and the check box unchanged.
    const QString arquivo = m_session->host().openFileName(this, QString(), QString(), odOpenFileFilter);
    if (arquivo.isEmpty())
        return;
    ePrintFilename->setText(arquivo);
    // setChecked does not emit clicked, so the enabled state is updated by the direct call below.
    cbPrintFile->setChecked(true);
    cbPrintFileClick();
}

void TfrmImpressao::cbPrintFileClick()
{
    // TextPrinting::printEnabled decides from the mode, the file name and the text.
    btoImprimirTexto->setEnabled(TextPrinting::printEnabled(cbPrintFile->isChecked(), ePrintFilename->text(),
                                                            memTexto->toPlainText()));
}

void TfrmImpressao::memTextoChange()
{
    cbPrintFileClick();
}

// Enables every pitch and formatting control whatever the box's new state is; nothing here
// disables them.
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
