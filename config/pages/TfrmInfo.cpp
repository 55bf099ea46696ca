#include "TfrmInfo.h"

#include "ConfigPageLayout.h"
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
    setFixedSize(configpages::PageWidth, configpages::PageHeight);

    lblInfoImpressora = place<QLabel>(this, "lblInfoImpressora", {16, 6, 480, 26},
                                      QStringLiteral("Informações da impressora"));
    configpages::styleTitle(lblInfoImpressora);

    // Log and configuration readout. "Obter Config" sits at 25 beside "Obter log", or
    // alone in the middle (105) for printers without a log.
    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {16, 40, 330, 308},
                                 QStringLiteral("Leitura de log"));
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

    lblInfoErros = place<QLabel>(GroupBox2, "lblInfoErros", {20, 214, 334, 44});
    lblInfoErros->setWordWrap(true);
    lblInfoErros->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette errorPalette = lblInfoErros->palette();
    errorPalette.setColor(QPalette::WindowText, QColor(0xA0, 0x1C, 0x1C));
    lblInfoErros->setPalette(errorPalette);
    btoStatusAtualizar = place<QPushButton>(GroupBox2, "btoStatusAtualizar",
                                            {234, 266, 120, 30}, QStringLiteral("Ativar"));

    connect(btoStatusAtualizar, &QPushButton::clicked, this, &TfrmInfo::btoStatusAtualizarClick);
}

void TfrmInfo::btoImprimirLogClick()
{
    // Reading the event log comes with the status page behaviour.
}

void TfrmInfo::btoImprimirConfigClick()
{
    // Reading and decoding the print configuration comes with the status page behaviour.
}

void TfrmInfo::btoStatusAtualizarClick()
{
    // Switching the status monitoring comes with the status page behaviour.
}

void TfrmInfo::FrameExit()
{
    // Stopping the monitoring on leaving comes with the status page behaviour.
}
