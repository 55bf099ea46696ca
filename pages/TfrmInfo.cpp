/*
 * Shows the printer's status lamps and reads its log or print configuration into a memo.
 * Monitoring is a toggle held in m_monitorando and announced through monitoramentoAlterado.
 * mostrarStatus takes a decoded PrinterStatus page and colours each lamp and label from it. Log
 * and configuration reads first stop monitoring, run through the session's printer, and then
 * either fill Memo1 or show a communication error box. entrar resets the page and then switches
 * monitoring on by clicking its own button.
 */
#include "pages/TfrmInfo.h"

#include "commands/CommandSend.h"
#include "pages/ConfigPageLayout.h"
#include "commands/ConfigReport.h"
#include "LanguageTable.h"
#include "core/Monitor.h"
#include "commands/PrinterStatus.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "Shape.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using configpages::place;

TfrmInfo::TfrmInfo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    // The size comes from the shared configuration-page layout, so every rectangle below is an
    // absolute position inside it.
    setFixedSize(configpages::PageWidth, configpages::PageHeight);

    lblInfoImpressora = place<QLabel>(this, "lblInfoImpressora", {16, 6, 480, 26},
                                      QStringLiteral("Informações da impressora"));
    configpages::styleTitle(lblInfoImpressora);

    // Log and configuration readout. "Obter Config" sits at 25 beside "Obter log", or
    // alone in the middle (105) for printers without a log.
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {16, 40, 330, 308},
                                 QStringLiteral("Leitura de log"));
    // NoWrap keeps each log or report line on a single row.
    Memo1 = place<QPlainTextEdit>(GroupBox1, "Memo1", {12, 28, 306, 228});
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    btoImprimirConfig = place<QPushButton>(GroupBox1, "btoImprimirConfig", {25, 266, 120, 30},
                                           QStringLiteral("Obter Config"));
    btoImprimirLog = place<QPushButton>(GroupBox1, "btoImprimirLog", {185, 266, 120, 30},
                                        QStringLiteral("Obter log"));

    // Status indicators: a lamp and its text per condition. The power lamp is not shown.
    GroupBox2 = place<QGroupBox>(this, "GroupBox2", {356, 40, 366, 308},
                                 QStringLiteral("Status da impressora"));
    // The members are references to the page's own pointer fields, so assigning through an
    // indicator in the loop fills shpOnlineOffline, lblOnlineOffline and the rest.
    struct Indicator
    {
        ::Shape *&shape;
        const char *shapeName;
        QLabel *&label;
        const char *labelName;
        QString caption;
    };
    const Indicator indicators[] = {
        {shpOnlineOffline, "shpOnlineOffline", lblOnlineOffline, "lblOnlineOffline",
         QStringLiteral("Off-Line")},
        {shpPapelOkInterferenciaFimSem, "shpPapelOkInterferenciaFimSem",
         lblPapelOkInterferenciaFimSem, "lblPapelOkInterferenciaFimSem",
         QStringLiteral("Sem Papel")},
        {shpTampaAbertaOk, "shpTampaAbertaOk", lblTampaOkAberta, "lblTampaOkAberta",
         QStringLiteral("Tampa Aberta")},
        {shpTemperaturaNormalAlta, "shpTemperaturaNormalAlta", lblTemperaturaNormalAlta,
         "lblTemperaturaNormalAlta", QStringLiteral("Temperatura Alta")},
        {shpGuilhotinaOkErro, "shpGuilhotinaOkErro", lblGuilhotinaOkErro,
         "lblGuilhotinaOkErro", QStringLiteral("Erro na Guilhotina")},
        {shpLigadoDesligado, "shpLigadoDesligado", lblLigadoDesligado, "lblLigadoDesligado",
         QStringLiteral("Desligado")},
    };
    // Rows start at 34 and step by 36, giving 34, 70, 106, 142, 178 and 214. The sixth, the power
    // row, lands at 214, the same height as lblInfoErros; its lamp and label are hidden below,
    // which leaves that height to the error line.
    int y = 34;
    for (const Indicator &indicator : indicators) {
        indicator.shape = place<::Shape>(GroupBox2, indicator.shapeName, {20, y, 24, 24});
        indicator.shape->setBrushColor(IdleShapeColor);
        indicator.label = place<QLabel>(GroupBox2, indicator.labelName, {56, y, 298, 24},
                                        indicator.caption);
        QPalette palette = indicator.label->palette();
        palette.setColor(QPalette::WindowText, IdleLabelColor);
        indicator.label->setPalette(palette);
        y += 36;
    }
    shpLigadoDesligado->hide();
    lblLigadoDesligado->hide();

    // The error line starts empty; mostrarStatus sets its text and its visibility.
    lblInfoErros = place<QLabel>(GroupBox2, "lblInfoErros", {20, 214, 334, 44});
    lblInfoErros->setWordWrap(true);
    lblInfoErros->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette errorPalette = lblInfoErros->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xA0, 0x1C, 0x1C));
    lblInfoErros->setPalette(errorPalette);
    btoStatusAtualizar = place<QPushButton>(GroupBox2, "btoStatusAtualizar",
                                            {234, 266, 120, 30}, QStringLiteral("Ativar"));

    // Only the monitoring button is connected in this constructor; the log and configuration
    // buttons are not.
    connect(btoStatusAtualizar, &QPushButton::clicked, this, &TfrmInfo::btoStatusAtualizarClick);
}

void TfrmInfo::ligar(Session *session)
{
    m_session = session;
}

QList<::Shape *> TfrmInfo::formas() const
{
    // The power lamp is included so that pararMonitoramento and entrar reset it too. rotulos
    // leaves out lblLigadoDesligado, whose colour this page never changes.
    return {shpLigadoDesligado, shpOnlineOffline, shpPapelOkInterferenciaFimSem, shpTampaAbertaOk,
            shpTemperaturaNormalAlta, shpGuilhotinaOkErro};
}

QList<QLabel *> TfrmInfo::rotulos() const
{
    return {lblOnlineOffline, lblPapelOkInterferenciaFimSem, lblTampaOkAberta, lblTemperaturaNormalAlta,
            lblGuilhotinaOkErro};
}

namespace {

void pintarRotulo(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

void aplicar(::Shape *shape, QLabel *label, const PrinterStatus::Indicator &indicator)
{
    // An Unchanged value keeps the current colour, so one status page can update some lamps and
    // leave the others as they are.
    if (indicator.shape != PrinterStatus::Shape::Unchanged)
        shape->setBrushColor(QColor::fromRgb(PrinterStatus::rgbOf(indicator.shape)));
    // A null label, as passed for the power lamp, means only the shape is coloured.
    if (label && indicator.label != PrinterStatus::Label::Unchanged)
        pintarRotulo(label, QColor::fromRgb(PrinterStatus::rgbOf(indicator.label)));
}

} // namespace

void TfrmInfo::mostrarStatus(const PrinterStatus::StatusPage &page)
{
    aplicar(shpLigadoDesligado, nullptr, page.power);
    aplicar(shpOnlineOffline, lblOnlineOffline, page.online);
    aplicar(shpPapelOkInterferenciaFimSem, lblPapelOkInterferenciaFimSem, page.paper);
    aplicar(shpTampaAbertaOk, lblTampaOkAberta, page.cover);
    aplicar(shpTemperaturaNormalAlta, lblTemperaturaNormalAlta, page.temperature);
    aplicar(shpGuilhotinaOkErro, lblGuilhotinaOkErro, page.cutter);
    // If errorLineKey is absent, the current text stays. If it is present, an empty key clears the
    // text and any other key is translated. Visibility follows showErrorLine in every case.
    if (page.errorLineKey)
        lblInfoErros->setText(page.errorLineKey->isEmpty() ? QString() : translate(*page.errorLineKey));
    lblInfoErros->setVisible(page.showErrorLine);
}

void TfrmInfo::pararMonitoramento()
{
    // The flag is cleared and announced before the button text, the error line and all lamps and
    // labels go back to their idle look.
    m_monitorando = false;
    emit monitoramentoAlterado(false);
    btoStatusAtualizar->setText(translate(QStringLiteral("Activate")));
    lblInfoErros->hide();
    for (::Shape *shape : formas())
        shape->setBrushColor(IdleShapeColor);
    for (QLabel *label : rotulos())
        pintarRotulo(label, IdleLabelColor);
}

void TfrmInfo::btoStatusAtualizarClick()
{
    // Only the flag decides which way the toggle goes; the button text just follows it.
    if (!m_monitorando) {
        m_monitorando = true;
        emit monitoramentoAlterado(true);
        btoStatusAtualizar->setText(translate(QStringLiteral("Deactivate")));
    } else {
        pararMonitoramento();
    }
}

void TfrmInfo::FrameExit()
{
    // Leaving the page switches monitoring off through the same toggle, so
    // monitoramentoAlterado(false) is still emitted.
    if (m_monitorando)
        btoStatusAtualizarClick();
}

void TfrmInfo::pararSeAtivo()
{
    // This checks the button's translated caption rather than m_monitorando. It uses click() so
    // that the clicked connection runs btoStatusAtualizarClick.
    if (btoStatusAtualizar->text() == translate(QStringLiteral("Deactivate")))
        btoStatusAtualizar->click();
}

void TfrmInfo::entrar(bool paralela)
{
    btoStatusAtualizar->setText(translate(QStringLiteral("Activate")));
    lblInfoErros->hide();
    // Because the flag is cleared first, the click() further down always takes the start branch:
    // entering the page turns monitoring on and emits monitoramentoAlterado(true).
    m_monitorando = false;
    lblLigadoDesligado->setText(translate(QStringLiteral("off")));
    for (::Shape *forma : formas())
        forma->setBrushColor(IdleShapeColor);
    const std::pair<QLabel *, const char *> textos[] = {
        {lblOnlineOffline, "Off-Line"},           {lblPapelOkInterferenciaFimSem, "Without paper"},
        {lblTampaOkAberta, "Opened cover"},       {lblTemperaturaNormalAlta, "High temperature"},
        {lblGuilhotinaOkErro, "Cutter error"},
    };
    for (const auto &[rotulo, chave] : textos) {
        rotulo->setText(translate(QLatin1String(chave)));
        pintarRotulo(rotulo, IdleLabelColor);
    }
    btoStatusAtualizar->click();
    Memo1->clear();
    // On the parallel interface the log button is disabled.
    btoImprimirLog->setEnabled(!paralela);
}

void TfrmInfo::adaptarModelo(bool rx7300)
{
    if (rx7300) {
        btoImprimirLog->hide();
        btoImprimirConfig->move(105, btoImprimirConfig->y());
    } else {
        btoImprimirConfig->move(25, btoImprimirConfig->y());
        btoImprimirLog->show();
    }
}

void TfrmInfo::mostrarGuilhotina(bool visivel)
{
    lblGuilhotinaOkErro->setVisible(visivel);
    shpGuilhotinaOkErro->setVisible(visivel);
}

void TfrmInfo::habilitarLeituraLog(bool habilitar)
{
    Memo1->setEnabled(habilitar);
    btoImprimirLog->setEnabled(habilitar);
}

void TfrmInfo::btoImprimirLogClick()
{
    if (!m_session)
        return;
    // Monitoring is switched off, emitting monitoramentoAlterado(false), before the job starts.
    if (m_monitorando)
        pararMonitoramento();
    m_session->printer().run(
        this, [](PrinterLibrary &lib, Host &host) { return ConfigReport::readLog(lib, host); },
        [this](const ConfigReport::LogRead &log) {
            // The log view turns both scroll bars off, whereas the configuration report keeps a
            // vertical one.
            Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A failed read has no log to show: the box stays empty and the failure is said.
            if (log.result != 1) {
                Memo1->clear();
                mensagem(m_session->host(), translate(QStringLiteral("Communication error")), Host::Error);
                return;
            }
            Memo1->setPlainText(log.lines.join(QLatin1Char('\n')));
            // A status check is requested only after a successful read whose LogRead asks for one.
            if (log.refreshStatus())
                emit verificacaoStatusPedida();
        });
}

void TfrmInfo::btoImprimirConfigClick()
{
    if (!m_session)
        return;
    if (m_monitorando)
        pararMonitoramento();
    m_session->printer().run(
        this, [](PrinterLibrary &lib, Host &host) { return CommandSend::readPrintConfiguration(lib, host); },
        [this](const CommandSend::QueryReply &leitura) {
            Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A report decoded from a reply that never came would look like real settings.
            if (!leitura.answered()) {
                Memo1->clear();
                mensagem(m_session->host(), translate(QStringLiteral("Communication error")), Host::Error);
                return;
            }
            // ConfigReport::reportLines turns the raw reply into text lines, which are shown one
            // per row.
            Memo1->setPlainText(ConfigReport::reportLines(leitura.reply).join(QLatin1Char('\n')));
        });
}
