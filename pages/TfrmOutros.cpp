/*
 * Builds the additional-commands page from fixed-position widgets and turns its clicks into
 * printer jobs. Each handler reads the controls it needs, copies those values into a job submitted
 * through the session's printer with this page as context, and reacts in the completion callback
 * where one is given: it clears the busy cursor, asks for a status check or announces an accepted
 * command set. Two drawer groups share one place, and adaptarModelo shows only one of them. The
 * drawer handlers keep both groups' radios in step, and m_gavetaAtiva lets the monitoring signal
 * fire only on a change. ligar must come before any handler, since every handler dereferences
 * m_session, which starts as null.
 */
#include "pages/TfrmOutros.h"
#include "pages/StoredControls.h"

#include "commands/Peripheral.h"
#include "commands/PrinterStatus.h"
#include "core/Host.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "LanguageTable.h"

#include "pages/ConfigPageLayout.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using configpages::place;

namespace {

// Two radios that exclude each other even when they share a parent with other radios.
void pair(QRadioButton *first, QRadioButton *second)
{
    // The group is parented to the radios' parent, so it is destroyed with them. A QButtonGroup is
    // exclusive by default, so only these two exclude each other, even when the group box holds
    // other radios.
    auto *group = new QButtonGroup(first->parent());
    group->addButton(first);
    group->addButton(second);
}

// An edit for a short number: it starts with `value`, accepts at most `maxLength` characters (for
// example 4 for the millisecond fields, up to "9999") and aligns its text to the right.
QLineEdit *numberEdit(QWidget *parent, const char *name, const QRect &geometry,
                      const QString &value, int maxLength)
{
    auto *edit = place<QLineEdit>(parent, name, geometry, value);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

} // namespace

TfrmOutros::TfrmOutros(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmOutros"));
    setFixedSize(configpages::PageWidth, configpages::PageHeight);

    lblOutros = place<QLabel>(this, "lblOutros", {16, 6, 480, 26},
                              QStringLiteral("Comandos adicionais"));
    configpages::styleTitle(lblOutros);

    // First column: the buzzer and the buzzer after the cut.
    gpbBuzzer = place<QGroupBox>(this, "gpbBuzzer", {16, 40, 230, 152}, QStringLiteral("Buzzer"));
    lblbuzzerTimes = place<QLabel>(gpbBuzzer, "lblbuzzerTimes", {12, 28, 90, 24},
                                   QStringLiteral("Beeps"));
    EditBuzzerTimes = numberEdit(gpbBuzzer, "EditBuzzerTimes", {104, 28, 52, 24},
                                 QStringLiteral("5"), 2);
    lblBuzzerLigado = place<QLabel>(gpbBuzzer, "lblBuzzerLigado", {12, 58, 90, 24},
                                    QStringLiteral("Ligado"));
    EditBezzerTempoLigado = numberEdit(gpbBuzzer, "EditBezzerTempoLigado", {104, 58, 52, 24},
                                       QStringLiteral("500"), 4);
    lblms1 = place<QLabel>(gpbBuzzer, "lblms1", {160, 58, 30, 24}, QStringLiteral("ms"));
    lblBuzzerDesligado = place<QLabel>(gpbBuzzer, "lblBuzzerDesligado", {12, 88, 90, 24},
                                       QStringLiteral("Desligado"));
    EditBuzzerTempoDesligado = numberEdit(gpbBuzzer, "EditBuzzerTempoDesligado",
                                          {104, 88, 52, 24}, QStringLiteral("500"), 4);
    lblms2 = place<QLabel>(gpbBuzzer, "lblms2", {160, 88, 30, 24}, QStringLiteral("ms"));
    btoBuzzerAplicar = place<QPushButton>(gpbBuzzer, "btoBuzzerAplicar", {134, 116, 84, 28},
                                          QStringLiteral("Aplicar"));

    gpbBuzzerAuto = place<QGroupBox>(this, "gpbBuzzerAuto", {16, 198, 230, 150},
                                     QStringLiteral("Buzzer após corte"));
    OP_DisableAutoBuzzer = place<QRadioButton>(gpbBuzzerAuto, "OP_DisableAutoBuzzer",
                                               {12, 28, 104, 22}, QStringLiteral("Desativar"));
    OP_DisableAutoBuzzer->setChecked(true);
    OP_EnableAutoBuzzer = place<QRadioButton>(gpbBuzzerAuto, "OP_EnableAutoBuzzer",
                                              {120, 28, 100, 22}, QStringLiteral("Ativar"));
    // Pairing keeps the enable/disable choice apart from the internal/external choice in the same
    // group box. Without it, Qt's auto-exclusivity would let only one of the four radios be
    // checked.
    pair(OP_DisableAutoBuzzer, OP_EnableAutoBuzzer);
    rbInternal = place<QRadioButton>(gpbBuzzerAuto, "rbInternal", {12, 54, 104, 22},
                                     QStringLiteral("Internal"));
    rbInternal->setChecked(true);
    rbExternal = place<QRadioButton>(gpbBuzzerAuto, "rbExternal", {120, 54, 100, 22},
                                     QStringLiteral("External"));
    pair(rbInternal, rbExternal);
    TempoBuzzerAut = numberEdit(gpbBuzzerAuto, "TempoBuzzerAut", {12, 84, 60, 24},
                                QStringLiteral("500"), 4);
    Label5 = place<QLabel>(gpbBuzzerAuto, "Label5", {76, 84, 30, 24}, QStringLiteral("ms"));
    RbApplyBuzzerAut = place<QPushButton>(gpbBuzzerAuto, "RbApplyBuzzerAut",
                                          {134, 114, 84, 28}, QStringLiteral("Aplicar"));

    // Second column: the drawers. The older single-drawer group lies under PN_Drawer.
    const QRect drawerPlace(254, 40, 230, 244);
    gpbGaveta = place<QGroupBox>(this, "gpbGaveta", drawerPlace, QStringLiteral("Gaveta"));
    rbdGavetaAtivar = place<QRadioButton>(gpbGaveta, "rbdGavetaAtivar", {12, 28, 100, 22},
                                          QStringLiteral("Ativar"));
    rbdGavetaDesativar = place<QRadioButton>(gpbGaveta, "rbdGavetaDesativar",
                                             {118, 28, 100, 22}, QStringLiteral("Desativar"));
    rbdGavetaDesativar->setChecked(true);
    pair(rbdGavetaAtivar, rbdGavetaDesativar);
    lblStatus = place<QLabel>(gpbGaveta, "lblStatus", {12, 56, 60, 22});
    lblGavetaStatus = place<QLabel>(gpbGaveta, "lblGavetaStatus", {76, 56, 142, 22});
    place<QLabel>(gpbGaveta, "", {12, 90, 206, 20}, QStringLiteral("Pin High"));
    rbPinOpen = place<QRadioButton>(gpbGaveta, "rbPinOpen", {12, 112, 100, 22},
                                    QStringLiteral("Opened"));
    rbPinOpen->setChecked(true);
    rbPinClosed = place<QRadioButton>(gpbGaveta, "rbPinClosed", {118, 112, 100, 22},
                                      QStringLiteral("Closed"));
    pair(rbPinOpen, rbPinClosed);
    // This button is connected in this file to BT_Gaveta1Click, while the two-drawer panel's
    // buttons are connected by the main window.
    BT_Gaveta1 = place<QPushButton>(gpbGaveta, "BT_Gaveta1", {12, 150, 96, 28},
                                    QStringLiteral("Abrir"));
    // Group boxes are see-through, so the covered group is hidden rather than left
    // underneath; model detection shows one of the two.
    gpbGaveta->hide();

    PN_Drawer = place<QGroupBox>(this, "PN_Drawer", drawerPlace, QStringLiteral("Gaveta"));
    PN_Status = place<QGroupBox>(PN_Drawer, "PN_Status", {10, 24, 210, 80},
                                 QStringLiteral("Status"));
    OP_StEnable = place<QRadioButton>(PN_Status, "OP_StEnable", {10, 26, 96, 22},
                                      QStringLiteral("Ativar"));
    OP_StDisable = place<QRadioButton>(PN_Status, "OP_StDisable", {108, 26, 96, 22},
                                       QStringLiteral("Desativar"));
    OP_StDisable->setChecked(true);
    LB_StDrawer = place<QLabel>(PN_Status, "LB_StDrawer", {10, 52, 60, 22});
    LB_DrawerStatus = place<QLabel>(PN_Status, "LB_DrawerStatus", {72, 52, 132, 22});
    PN_PinHigh = place<QGroupBox>(PN_Drawer, "PN_PinHigh", {10, 108, 210, 58},
                                  QStringLiteral("Pin High"));
    OP_PinOpen = place<QRadioButton>(PN_PinHigh, "OP_PinOpen", {10, 26, 96, 22},
                                     QStringLiteral("Opened"));
    OP_PinOpen->setChecked(true);
    OP_PinClosed = place<QRadioButton>(PN_PinHigh, "OP_PinClosed", {108, 26, 96, 22},
                                       QStringLiteral("Closed"));
    PN_OpenDrawer1 = place<QGroupBox>(PN_Drawer, "PN_OpenDrawer1", {10, 170, 102, 64},
                                      QStringLiteral("Gaveta-1"));
    BT_OpenDrawer1 = place<QPushButton>(PN_OpenDrawer1, "BT_OpenDrawer1", {10, 26, 82, 28},
                                        QStringLiteral("Abrir"));
    PN_OpenDrawer2 = place<QGroupBox>(PN_Drawer, "PN_OpenDrawer2", {118, 170, 102, 64},
                                      QStringLiteral("Gaveta-2"));
    BT_OpenDrawer2 = place<QPushButton>(PN_OpenDrawer2, "BT_OpenDrawer2", {10, 26, 82, 28},
                                        QStringLiteral("Abrir"));
    // Raising PN_Drawer puts it above gpbGaveta, which lies at the same rectangle.
    PN_Drawer->raise();

    // Third column: one switch and its Apply per group.
    struct Switch
    {
        // The members are references to the page's own pointer members, so the assignments in the
        // loop below fill those members directly.
        QGroupBox *&group;
        const char *groupName;
        QString title;
        QRadioButton *&on;
        const char *onName;
        QString onCaption;
        QRadioButton *&off;
        const char *offName;
        QString offCaption;
        bool onChecked;
        QPushButton *&apply;
        const char *applyName;
    };
    const Switch switches[] = {
        {GroupPainel, "GroupPainel", QStringLiteral("Botões do painel"), rdbPainelAtivar,
         "rdbPainelAtivar", QStringLiteral("Habilitar"), rdbPainelDesativer,
         "rdbPainelDesativer", QStringLiteral("Desabilitar"), false, btoAplicarPainel,
         "btoAplicarPainel"},
        {GroupSensorPapel, "GroupSensorPapel", QStringLiteral("Sensor de pouco papel"),
         rdbAtivarSensor, "rdbAtivarSensor", QStringLiteral("Habilitar"), rdbDesativarSensor,
         "rdbDesativarSensor", QStringLiteral("Desabilitar"), false, btoAplicarSensor,
         "btoAplicarSensor"},
        {GroupBox2, "GroupBox2", QStringLiteral("Tipo de comando"), rdbVexa, "rdbVexa",
         QStringLiteral("ESC/Vexa"), rdbPOS, "rdbPOS", QStringLiteral("ESC/POS®"), true,
         btoAplicarPOS, "btoAplicarPOS"},
    };
    // Each switch group is 76 high and the next starts 82 lower, so the three groups land at y =
    // 40, 122 and 204 with a 6-pixel gap.
    int y = 40;
    for (const Switch &s : switches) {
        s.group = place<QGroupBox>(this, s.groupName, {492, y, 230, 76}, s.title);
        s.on = place<QRadioButton>(s.group, s.onName, {12, 25, 118, 21}, s.onCaption);
        s.off = place<QRadioButton>(s.group, s.offName, {12, 48, 118, 21}, s.offCaption);
        (s.onChecked ? s.on : s.off)->setChecked(true);
        s.apply = place<QPushButton>(s.group, s.applyName, {134, 34, 84, 28},
                                     QStringLiteral("Aplicar"));
        y += 82;
    }

    // Bottom row: default code page and the printout of the setup.
    GroupBox4 = place<QGroupBox>(this, "GroupBox4", {254, 290, 230, 58},
                                 QStringLiteral("Default CP (ESC/Vexa)"));
    ComboBoxCP = place<QComboBox>(GroupBox4, "ComboBoxCP", {12, 24, 114, 26});
    ComboBoxCP->addItems({QStringLiteral("437"), QStringLiteral("850"), QStringLiteral("858"),
                          QStringLiteral("860"), QStringLiteral("862"), QStringLiteral("864"),
                          QStringLiteral("866"), QStringLiteral("UTF8"), QStringLiteral("Big-5E"),
                          QStringLiteral("JIS"), QStringLiteral("SHIFT JIS"),
                          QStringLiteral("GB2312"), QStringLiteral("EUC-CN")});
    // Thirteen items are added, so all of them show without scrolling.
    ComboBoxCP->setMaxVisibleItems(13);
    // No code page is selected at start; RbButtonCommandSetClick then sends an empty text until
    // the user picks one.
    ComboBoxCP->setCurrentIndex(-1);
    RbButtonCommandSet = place<QPushButton>(GroupBox4, "RbButtonCommandSet", {134, 23, 84, 28},
                                            QStringLiteral("Aplicar"));

    GroupImprimir = place<QGroupBox>(this, "GroupImprimir", {492, 290, 230, 58},
                                     QStringLiteral("Imprimir configuração"));
    btoImprimirConf = place<QPushButton>(GroupImprimir, "btoImprimirConf", {134, 23, 84, 28},
                                         QStringLiteral("Imprimir"));

    connect(RbApplyBuzzerAut, &QPushButton::clicked, this, &TfrmOutros::RbApplyBuzzerAutClick);
    connect(BT_Gaveta1, &QPushButton::clicked, this, &TfrmOutros::BT_Gaveta1Click);
    // Both drawer groups' enable radios, and below their disable radios, share one handler each,
    // so the groups behave as a single switch.
    connect(OP_StEnable, &QRadioButton::clicked, this, &TfrmOutros::rbdGavetaAtivarClick);
    connect(rbdGavetaAtivar, &QRadioButton::clicked, this, &TfrmOutros::rbdGavetaAtivarClick);
    connect(OP_StDisable, &QRadioButton::clicked, this, &TfrmOutros::rbdGavetaDesativarClick);
    connect(rbdGavetaDesativar, &QRadioButton::clicked, this,
            &TfrmOutros::rbdGavetaDesativarClick);
    connect(RbButtonCommandSet, &QPushButton::clicked, this,
            &TfrmOutros::RbButtonCommandSetClick);
}

void TfrmOutros::ligar(Session *session)
{
    m_session = session;
}

void TfrmOutros::definirControleFluxo(std::function<QString()> item)
{
    m_controleFluxo = std::move(item);
}

void TfrmOutros::btoBuzzerAplicarClick()
{
    // The three texts are copied at click time. The job works on these copies, not on the edits.
    const Peripheral::BuzzerRequest pedido{EditBuzzerTimes->text(), EditBezzerTempoLigado->text(),
                                           EditBuzzerTempoDesligado->text()};
    m_session->host().setBusyCursor(true);
    m_session->printer().run(
        this, [pedido](PrinterLibrary &lib, Host &host) { return Peripheral::soundBuzzer(lib, host, pedido); },
        [this](bool tocou) {
            if (tocou)
                emit verificacaoStatusPedida();
            m_session->host().setBusyCursor(false);
        });
}

void TfrmOutros::RbApplyBuzzerAutClick()
{
    // Maps the two radio pairs to one mode: 0 when the auto-buzzer is off (the internal/external
    // choice is then ignored), 1 for on with internal, 2 for on with external. For example, Ativar
    // with External gives 2.
    const int modo = OP_DisableAutoBuzzer->isChecked() ? 0 : rbInternal->isChecked() ? 1 : 2;
    const QString tempo = TempoBuzzerAut->text();
    m_session->host().setBusyCursor(true);
    m_session->printer().run(
        this, [modo, tempo](PrinterLibrary &lib, Host &host) { Peripheral::buzzerAfterCut(lib, host, modo, tempo); },
        [this] { m_session->host().setBusyCursor(false); });
}

void TfrmOutros::abrirGaveta(int gaveta)
{
    Session *sessao = m_session;
    m_session->printer().run(
        this,
        [sessao, gaveta](PrinterLibrary &lib, Host &host) {
            // Native mode is read through the session pointer when the job runs, not when the
            // button was clicked.
            return Peripheral::openDrawer(lib, host, sessao->modoNativo.isNative(), gaveta);
        },
        [this](bool aberta) {
            if (aberta)
                emit verificacaoStatusPedida();
        });
}

void TfrmOutros::BT_OpenDrawer1Click()
{
    abrirGaveta(1);
}

void TfrmOutros::BT_OpenDrawer2Click()
{
    abrirGaveta(2);
}

void TfrmOutros::BT_Gaveta1Click()
{
    // The older group's button: the same drawer, with the hourglass its counterpart gets
    // from the main window.
    m_session->host().setBusyCursor(true);
    abrirGaveta(1);
    // An empty job whose completion only turns the busy cursor off. It is submitted after the
    // drawer job, which has no cursor handling of its own.
    m_session->printer().run(this, [](PrinterLibrary &, Host &) {}, [this] { m_session->host().setBusyCursor(false); });
}

void TfrmOutros::rbdGavetaAtivarClick()
{
    // Both groups show the same switch, whichever of them the model shows.
    OP_StEnable->setChecked(true);
    rbdGavetaAtivar->setChecked(true);
    // The signal fires only on the off-to-on change, so clicking an already active switch does not
    // signal again.
    if (!m_gavetaAtiva) {
        m_gavetaAtiva = true;
        emit monitoramentoGavetaAlterado(true);
    }
    // Both groups' status captions are set, because the model may show either group.
    LB_StDrawer->setText(translate(QStringLiteral("Status")));
    lblStatus->setText(translate(QStringLiteral("Status")));
}

void TfrmOutros::rbdGavetaDesativarClick()
{
    desligarGaveta();
}

void TfrmOutros::desligarGaveta()
{
    OP_StDisable->setChecked(true);
    rbdGavetaDesativar->setChecked(true);
    // As with enabling, the signal fires only on a real change. The labels are cleared even when
    // monitoring was already off.
    if (m_gavetaAtiva) {
        m_gavetaAtiva = false;
        emit monitoramentoGavetaAlterado(false);
    }
    for (QLabel *rotulo : {LB_StDrawer, lblStatus, LB_DrawerStatus, lblGavetaStatus})
        rotulo->clear();
}

void TfrmOutros::btoAplicarPainelClick()
{
    Session *sessao = m_session;
    const bool habilitar = rdbPainelAtivar->isChecked();
    m_session->printer().run(this, [sessao, habilitar](PrinterLibrary &lib, Host &host) {
        // No completion callback is given, so the result of the panel-keys command is not used
        // here.
        Peripheral::panelKeys(lib, host, sessao->modoNativo, habilitar);
    });
}

void TfrmOutros::btoAplicarSensorClick()
{
    const bool habilitar = rdbAtivarSensor->isChecked();
    // The job returns nothing, so the completion asks for a status check after every attempt.
    m_session->printer().run(
        this, [habilitar](PrinterLibrary &lib, Host &host) { Peripheral::paperNearEndSensor(lib, host, habilitar); },
        [this] { emit verificacaoStatusPedida(); });
}

void TfrmOutros::btoAplicarPOSClick()
{
    Session *sessao = m_session;
    // Checked rdbVexa means the native set. The signal carries the opposite: with rdbPOS checked,
    // nativo is false and conjuntoComandosAplicado(true) reports ESC/POS.
    const bool nativo = rdbVexa->isChecked();
    m_session->printer().run(
        this,
        [sessao, nativo](PrinterLibrary &lib, Host &host) {
            return Peripheral::selectCommandSet(lib, host, nativo, sessao->modoNativo);
        },
        [this, nativo](bool aceito) {
            if (aceito)
                emit conjuntoComandosAplicado(!nativo);
        });
}

void TfrmOutros::RbButtonCommandSetClick()
{
    // With nothing selected, currentIndex is -1 and an empty text is sent; otherwise the item's
    // text is sent, such as "850" or "UTF8".
    const QString item = ComboBoxCP->currentIndex() < 0 ? QString() : ComboBoxCP->currentText();
    m_session->printer().run(
        this, [item](PrinterLibrary &lib, Host &host) { Peripheral::defaultCodePage(lib, host, item); });
}

void TfrmOutros::btoImprimirConfClick()
{
    Session *sessao = m_session;
    // The flow-control item is read once here, or is empty when no source was set, and its copy
    // goes with the job.
    const QString fluxo = m_controleFluxo ? m_controleFluxo() : QString();
    m_session->printer().run(this, [sessao, fluxo](PrinterLibrary &lib, Host &host) {
        Peripheral::printSetup(lib, host, sessao->serialVirtual, fluxo);
    });
}

void TfrmOutros::FrameEnter()
{
    Session *sessao = m_session;
    const QString fluxo = m_controleFluxo ? m_controleFluxo() : QString();
    m_session->printer().run(
        this,
        [sessao, fluxo](PrinterLibrary &lib, Host &host) {
            return Peripheral::queryNativeSet(lib, host, sessao->serialVirtual, fluxo);
        },
        [this](bool nativo) { (nativo ? rdbVexa : rdbPOS)->setChecked(true); });
}

void TfrmOutros::FrameExit()
{
    // desligarGaveta also clears the four status labels, so leaving the page with monitoring on
    // leaves them empty.
    if (m_gavetaAtiva)
        desligarGaveta();
}

void TfrmOutros::adaptarModelo(bool rx7300)
{
    // Exactly one of the two drawer groups is visible after this call.
    gpbGaveta->setVisible(!rx7300);
    PN_Drawer->setVisible(rx7300);
}

void TfrmOutros::mostrarGaveta(int leitura)
{
    // The same sensor reading is rendered twice, each time with its own group's Pin High choice,
    // because the two groups' Opened/Closed radios are set independently.
    LB_DrawerStatus->setText(translate(PrinterStatus::drawerTextKey(leitura, OP_PinOpen->isChecked())));
    lblGavetaStatus->setText(translate(PrinterStatus::drawerTextKey(leitura, rbPinOpen->isChecked())));
}

// ----- remembered settings -----

void TfrmOutros::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    // These keys must match those in salvar, or a saved value would never be loaded back.
    loadText(store, QStringLiteral("OutrosBuzzerTimes"), EditBuzzerTimes);
    loadText(store, QStringLiteral("OutrosBuzzerLigado"), EditBezzerTempoLigado);
    loadText(store, QStringLiteral("OutrosBuzzerDesligado"), EditBuzzerTempoDesligado);
}

void TfrmOutros::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    // Saves the edits' current texts under the same keys that carregar reads.
    saveText(store, QStringLiteral("OutrosBuzzerTimes"), EditBuzzerTimes->text());
    saveText(store, QStringLiteral("OutrosBuzzerLigado"), EditBezzerTempoLigado->text());
    saveText(store, QStringLiteral("OutrosBuzzerDesligado"), EditBuzzerTempoDesligado->text());
}

void TfrmOutros::mostrarConjuntoComandos(bool escPos)
{
    (escPos ? rdbPOS : rdbVexa)->setChecked(true);
}
