// The additional-commands page over the recording library and host: what each Apply sends,
// the waits, the boxes, the status check, the flags it changes and the drawer switch.
#include "PaginasDeTeste.h"
#include "pages/TfrmOutros.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The record the page's status check leaves in the call list. Successful commands end with it, and
// a refused buzzer or drawer command leaves it out.
const QString kStatus = QStringLiteral("verificarStatus()");

// Fixture over the shared page harness for TfrmOutros. It also records the two signals the page
// emits, so tests can check what was switched or applied and in which order.
class OutrosTest : public PaginaDeTeste<TfrmOutros>
{
protected:
    // The base already holds a page when this runs, because the drawer test uses m_pagina without
    // calling nova(). The signals are therefore hooked up here as well.
    OutrosTest() { conectarSinais(); }

    // A fresh page (hides the base's), its signals recorded.
    void nova()
    {
        // The base's nova() replaces the page object, and connections to the old page do not
        // follow it. Without reconnecting, m_gaveta and m_escPos would stay empty for the new
        // page. The lists themselves are not cleared here, so tests that compare them clear them
        // first.
        PaginaDeTeste::nova();
        conectarSinais();
    }

    void conectarSinais()
    {
        // Each switch of the drawer worker appends its new state, so one on-then-off sequence
        // reads {true, false}.
        QObject::connect(m_pagina.get(), &TfrmOutros::monitoramentoGavetaAlterado,
                         [this](bool ligado) { m_gaveta << ligado; });
        // Each accepted command set appends true for ESC/POS and false otherwise. A refused one
        // appends nothing, as the command-set test checks.
        QObject::connect(m_pagina.get(), &TfrmOutros::conjuntoComandosAplicado,
                         [this](bool escPos) { m_escPos << escPos; });
    }

    // Every box is an error box with one OK button.
    void caixasDeErro() const
    {
        // With no boxes recorded the loop does nothing, so it only adds checks to the text
        // comparison each test makes. The streamed text names the offending box when a failure is
        // reported.
        for (const Host::Box &b : m_host.boxes) {
            EXPECT_EQ(b.type, Host::Error) << b.text.toStdString();
            EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        }
    }

    QList<bool> m_gaveta; // drawer worker switched on / off, in order
    QList<bool> m_escPos; // command sets the printer took (true: ESC/POS)
};

// The beep command goes out between TempCommandSet(1) and TempCommandRestore() and is followed by
// a status check. The page waits out the beeps even when the printer refuses. Bad input is stopped
// before any call and before any wait.
TEST_F(OutrosTest, BuzzerSendsUnderTempOneWaitsForTheBeepsAndRefusesBadCounts)
{
    const QString buzzer5 = tx("1B 28 41 05 00 61 64 05 05 05");
    const QString kMaior = QStringLiteral("The number can not be higher then 63");
    const QString kMenor = QStringLiteral("The number can not be lower then 0");
    const QString kFalha = "Problem when executing buzzer\n" + kPossiveisCausas;
    // tempSet and envio are the results scripted for TempCommandSet and ComandoTX. An empty list
    // leaves the call's default answer, which the successful rows rely on. esperado is the call
    // log in order, esperas the host's waits and caixas the box texts.
    struct Caso
    {
        const char *vezes, *ligado, *desligado;
        QList<int> tempSet, envio;
        QStringList esperado;
        QList<int> esperas;
        QStringList caixas;
    };
    // Each expected wait is the count times one on-plus-off cycle, plus 100 ms, with each time
    // first cut down to whole 100 ms. For example, 5 beeps of 500 and 500 give (500 + 500) * 5 +
    // 100 = 5100. The times 1234 and 99 become 1200 and 0. A count of 0 leaves only the 100.
    const Caso casos[] = {
        {"5", "500", "500", {}, {},
         {"TempCommandSet(1)", buzzer5, "TempCommandRestore()", kStatus}, {5100}, {}},
        // 63 is the most; times below 100 ms go out as 0, 1234 ms as 12.
        {"63", "1234", "99", {}, {},
         {"TempCommandSet(1)", tx("1B 28 41 05 00 61 64 3F 0C 00"), "TempCommandRestore()", kStatus},
         {(1200 + 0) * 63 + 100}, {}},
        {"0", "500", "500", {}, {},
         {"TempCommandSet(1)", tx("1B 28 41 05 00 61 64 00 05 05"), "TempCommandRestore()", kStatus}, {100}, {}},
        {"64", "500", "500", {}, {}, {}, {}, {kMaior}},
        // A negative count or time would go out as its low byte and wait for minutes.
        {"-5", "500", "500", {}, {}, {}, {}, {kMenor}},
        {"5", "-500", "500", {}, {}, {}, {}, {kMenor}},
        {"5", "500", "-1", {}, {}, {}, {}, {kMenor}},
        // The printer refuses: the wait all the same, no restore, no status check.
        {"5", "500", "500", {}, {0}, {"TempCommandSet(1)", buzzer5}, {5100}, {kFalha}},
        {"5", "500", "500", {0}, {}, {"TempCommandSet(1)"}, {5100}, {kFalha}},
        // Not a number: the framework's conversion box, nothing sent.
        {"x", "500", "500", {}, {}, {}, {}, {"'x' is not a valid integer value"}},
        {"5", "5OO", "500", {}, {}, {}, {}, {"'5OO' is not a valid integer value"}},
    };
    for (const Caso &c : casos) {
        // Labels each failure with the count and both times, since these rows carry no name field.
        SCOPED_TRACE(QString("%1/%2/%3").arg(c.vezes, c.ligado, c.desligado).toStdString());
        // A fresh page for each row, so the edit texts of the row before do not carry over.
        nova();
        ctl<QLineEdit>("EditBuzzerTimes")->setText(c.vezes);
        ctl<QLineEdit>("EditBezzerTempoLigado")->setText(c.ligado);
        ctl<QLineEdit>("EditBuzzerTempoDesligado")->setText(c.desligado);
        m_lib.script("TempCommandSet", c.tempSet);
        m_lib.script("ComandoTX", c.envio);
        // The slot is called directly, so this covers the slot's work and not the button's
        // connection.
        m_pagina->btoBuzzerAplicarClick();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.waits, c.esperas);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        caixasDeErro();
        // The hourglass from start to end.
        EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
    }
}

// The after-cut buzzer sends one command at once, with no temporary command set, no wait and no
// status check. In the rows the last byte follows the time in 100 ms steps: 250 gives 02 and 1234
// gives 0C. With the buzzer off both bytes go out as 00 00 and a negative time raises no box. An
// empty time is refused before sending.
TEST_F(OutrosTest, BuzzerAfterCutSendsModeAndLength)
{
    struct Caso
    {
        const char *nome;
        bool ativar, interno;
        const char *tempo;
        QList<int> envio;
        QStringList esperado, caixas;
    };
    const Caso casos[] = {
        {"internal 250 ms", true, true, "250", {}, {tx("1D F9 44 01 02")}, {}},
        {"external 1234 ms", true, false, "1234", {}, {tx("1D F9 44 02 0C")}, {}},
        {"off, negative time", false, false, "-500", {}, {tx("1D F9 44 00 00")}, {}},
        {"refused", true, true, "500", {0}, {tx("1D F9 44 01 05")},
         {"Problem when executing buzzer\n" + kPossiveisCausas}},
        {"not a number", true, true, "", {}, {}, {"'' is not a valid integer value"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        ctl<QRadioButton>(c.ativar ? "OP_EnableAutoBuzzer" : "OP_DisableAutoBuzzer")->setChecked(true);
        ctl<QRadioButton>(c.interno ? "rbInternal" : "rbExternal")->setChecked(true);
        ctl<QLineEdit>("TempoBuzzerAut")->setText(c.tempo);
        m_lib.script("ComandoTX", c.envio);
        // Here the button is clicked, so its connection to the slot is part of what is checked.
        ctl<QPushButton>("RbApplyBuzzerAut")->click();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        // Neither success nor refusal waits here.
        EXPECT_TRUE(m_host.waits.isEmpty());
        EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
    }
}

// The first argument of OpenDrawer follows the session's native flag (1 native, 0 otherwise), and
// the second is the drawer number. BT_Gaveta1, from the older drawer group, opens drawer 1 just as
// BT_OpenDrawer1 does. A result of 0 gives the error box and skips the status check.
TEST_F(OutrosTest, DrawersOpenWithTheCommandSetFlagAndCheckTheStatus)
{
    struct Caso
    {
        const char *botao;
        bool nativo;
        int resultado;
        QStringList esperado, caixas;
    };
    const QString falha = "Problem when setting in motion drawer\n" + kPossiveisCausas;
    const Caso casos[] = {
        {"BT_OpenDrawer1", true, 1, {"OpenDrawer(1, 1)", kStatus}, {}},
        {"BT_OpenDrawer2", false, 1, {"OpenDrawer(0, 2)", kStatus}, {}},
        {"BT_Gaveta1", false, 1, {"OpenDrawer(0, 1)", kStatus}, {}},
        {"BT_OpenDrawer2", true, 0, {"OpenDrawer(1, 2)"}, {falha}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.botao);
        nova();
        m_session.modoNativo.set(c.nativo);
        m_lib.script("OpenDrawer", {c.resultado});
        const QString botao = QString::fromLatin1(c.botao);
        // The two newer buttons go through their slots by name, and BT_Gaveta1 is clicked.
        if (botao == "BT_OpenDrawer1")
            m_pagina->BT_OpenDrawer1Click();
        else if (botao == "BT_OpenDrawer2")
            m_pagina->BT_OpenDrawer2Click();
        else
            ctl<QPushButton>("BT_Gaveta1")->click();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        caixasDeErro();
    }
}

// Panel keys send one command whose bytes depend on the native flag, with no temporary set and no
// status check. The enable byte is 30 under ESC/POS but 31 under native. The sensor always runs
// under TempCommandSet(0) and ends with restore and status check, even when a step is refused.
TEST_F(OutrosTest, PanelKeysAndSensorSendTheirCommands)
{
    struct Caso
    {
        const char *nome;
        bool sensor, nativo, habilitar;
        QList<int> tempSet, envio;
        QStringList esperado, caixas;
    };
    // A refused send and a refused temporary set give this same text.
    const QStringList erro{"Communication error"};
    const Caso casos[] = {
        {"panel enabled, ESC/POS", false, false, true, {}, {}, {tx("1B 63 35 30")}, {}},
        {"panel disabled, ESC/POS", false, false, false, {}, {}, {tx("1B 63 35 31")}, {}},
        {"panel enabled, native", false, true, true, {}, {}, {tx("1B 79 31")}, {}},
        {"panel disabled, native", false, true, false, {}, {}, {tx("1B 79 30")}, {}},
        {"panel refused", false, true, true, {}, {0}, {tx("1B 79 31")}, erro},
        {"sensor on", true, false, true, {}, {},
         {"TempCommandSet(0)", tx("1D F9 2C 31"), "TempCommandRestore()", kStatus}, {}},
        {"sensor off", true, false, false, {}, {},
         {"TempCommandSet(0)", tx("1D F9 2C 30"), "TempCommandRestore()", kStatus}, {}},
        // Restore and status check whatever the outcome.
        {"sensor refused", true, false, true, {}, {0},
         {"TempCommandSet(0)", tx("1D F9 2C 31"), "TempCommandRestore()", kStatus}, erro},
        {"sensor, no temporary set", true, false, true, {0}, {},
         {"TempCommandSet(0)", "TempCommandRestore()", kStatus}, erro},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        m_session.modoNativo.set(c.nativo);
        m_lib.script("TempCommandSet", c.tempSet);
        m_lib.script("ComandoTX", c.envio);
        // Each branch uses its own radio pair and slot, and habilitar picks the enabling or the
        // disabling radio.
        if (c.sensor) {
            ctl<QRadioButton>(c.habilitar ? "rdbAtivarSensor" : "rdbDesativarSensor")->setChecked(true);
            m_pagina->btoAplicarSensorClick();
        } else {
            ctl<QRadioButton>(c.habilitar ? "rdbPainelAtivar" : "rdbPainelDesativer")->setChecked(true);
            m_pagina->btoAplicarPainelClick();
        }
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        caixasDeErro();
    }
}

// Switching between ESC/Vexa and ESC/POS sends one command and waits 100 ms whatever the printer
// answers. A result of 1 sets the session's native flag to match the choice and emits
// conjuntoComandosAplicado. A result of 0 leaves the flag alone and raises the communication error
// box.
TEST_F(OutrosTest, CommandSetChangesTheFlagsOnlyWhenThePrinterTookIt)
{
    struct Caso
    {
        const char *nome;
        bool vexa;
        int resultado;
        bool nativoAntes, nativoDepois;
        QList<bool> escPos;
        QStringList caixas;
    };
    const Caso casos[] = {
        {"ESC/Vexa", true, 1, false, true, {false}, {}},
        {"ESC/POS", false, 1, true, false, {true}, {}},
        {"refused: the flags stay", false, 0, true, true, {}, {"Communication error"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // m_escPos is a fixture member that nova() leaves alone, so it is emptied before each row.
        m_escPos.clear();
        // In every row the flag starts opposite to the choice, so a change shows.
        m_session.modoNativo.set(c.nativoAntes);
        ctl<QRadioButton>(c.vexa ? "rdbVexa" : "rdbPOS")->setChecked(true);
        m_lib.script("ComandoTX", {c.resultado});
        m_pagina->btoAplicarPOSClick();
        EXPECT_EQ(chamadas(), QStringList{tx(c.vexa ? "1D F9 35 00" : "1D F9 35 01")});
        EXPECT_EQ(m_host.waits, QList<int>{100});
        EXPECT_EQ(m_session.modoNativo.isNative(), c.nativoDepois);
        EXPECT_EQ(m_escPos, c.escPos);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        caixasDeErro();
    }
}

// Each item sends the set-code-page command with the value from the table, then a restart command,
// each followed by a 100 ms wait. Both sends are scripted to return 0 and still no box appears.
TEST_F(OutrosTest, DefaultCodePageSendsTheTableValueThenRestarts)
{
    struct Caso
    {
        const char *item;
        const char *valor;
    };
    const Caso casos[] = {{"437", "03"}, {"850", "02"}, {"862", "15"}, {"864", "07"},
                          {"UTF8", "08"}, {"SHIFT JIS", "0B"}, {"EUC-CN", "0E"}};
    // One page serves every row, so the library and host records are cleared by hand instead of
    // through nova().
    auto *lista = ctl<QComboBox>("ComboBoxCP");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        m_lib.clear();
        m_host.clear();
        // The printer's answers do not matter.
        m_lib.script("ComandoTX", {0, 0});
        lista->setCurrentIndex(lista->findText(c.item));
        // Ends the test if the item is not in the list, rather than clicking with nothing
        // selected.
        ASSERT_GE(lista->currentIndex(), 0);
        ctl<QPushButton>("RbButtonCommandSet")->click();
        // The expected bytes join the fixed prefix with the row's value; 437, for example, gives
        // 1D F9 37 03.
        EXPECT_EQ(chamadas(), (QStringList{tx((QByteArray("1D F9 37 ") + c.valor).constData()), tx("1D F8 46")}));
        EXPECT_EQ(m_host.waits, (QList<int>{100, 100}));
        EXPECT_TRUE(m_host.boxes.isEmpty());
    }

    // No item: refused, and the printer is not restarted.
    m_lib.clear();
    m_host.clear();
    // An index of -1 clears the selection. The click must then send nothing, not even the restart.
    lista->setCurrentIndex(-1);
    ctl<QPushButton>("RbButtonCommandSet")->click();
    EXPECT_TRUE(m_lib.calls.isEmpty());
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Select a code page first"});
    caixasDeErro();
}

// Printing the setup turns flow control off, sends the command and then sets flow control back,
// waiting 100 ms after each send. The restore runs even when the printer refuses. The restored
// value follows the item: XON/XOFF gives 3, None 0, CTS/RTS 1 and DTR/DSR 2. It is 1 when no item
// is known, and 2 for a virtual serial port even with XON/XOFF chosen.
TEST_F(OutrosTest, PrintSetupRestoresTheLinksOwnFlowControl)
{
    struct Caso
    {
        const char *nome;
        bool virtualSerial;
        const char *item; // nullptr: no flow-control item known
        int resultado;
        int fluxo;
        QStringList caixas;
    };
    const Caso casos[] = {
        {"virtual serial port", true, "XON/XOFF", 1, 2, {}},
        {"XON/XOFF", false, "XON/XOFF", 1, 3, {}},
        {"None", false, "None", 1, 0, {}},
        {"CTS/RTS", false, "CTS/RTS", 1, 1, {}},
        {"no serial panel", false, nullptr, 1, 1, {}},
        {"refused", false, "DTR/DSR", 0, 2, {"Problem in the printing\n" + kPossiveisCausas}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        m_session.serialVirtual = c.virtualSerial;
        const QString item = c.item ? QString::fromLatin1(c.item) : QString();
        // The page asks this function for the current flow-control item. Rows without an item
        // leave it unset.
        if (c.item)
            m_pagina->definirControleFluxo([item] { return item; });
        m_lib.script("ComandoTX", {c.resultado});
        m_pagina->btoImprimirConfClick();
        EXPECT_EQ(chamadas(), (QStringList{"ConfigFlowControl(0)", tx("1D F9 29 30"),
                                           QStringLiteral("ConfigFlowControl(%1)").arg(c.fluxo)}));
        EXPECT_EQ(m_host.waits, (QList<int>{100, 100}));
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        caixasDeErro();
    }
}

// Entering the page asks the printer which command set it runs, with one 10 ms wait. The sequence
// is flow control off, the query, a one-byte read only if the query went out, then flow control
// back to 2 for DTR/DSR. A reply of 0 selects ESC/Vexa; a reply of 1, no reply or a failed send
// selects ESC/POS. The session's native flag is left as it was.
TEST_F(OutrosTest, EntryQuerySelectsTheCommandSetRadioAndLeavesTheFlag)
{
    struct Caso
    {
        const char *nome;
        QByteArray resposta; // empty: no reply
        int envio;
        bool vexa;
        QStringList esperado;
    };
    const QString consulta = tx("1D F9 43 00");
    const Caso casos[] = {
        {"native", QByteArray(1, '\0'), 1, true, {"ConfigFlowControl(0)", consulta, "ComandoRX(1)", "ConfigFlowControl(2)"}},
        {"ESC/POS", QByteArray(1, '\x01'), 1, false, {"ConfigFlowControl(0)", consulta, "ComandoRX(1)", "ConfigFlowControl(2)"}},
        {"no reply", {}, 1, false, {"ConfigFlowControl(0)", consulta, "ComandoRX(1)", "ConfigFlowControl(2)"}},
        {"send failed: nothing read", {}, 0, false, {"ConfigFlowControl(0)", consulta, "ConfigFlowControl(2)"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // DTR/DSR makes the restore ConfigFlowControl(2) in every row.
        m_pagina->definirControleFluxo([] { return QStringLiteral("DTR/DSR"); });
        // The radio starts on the other choice; the flag on the opposite of the answer.
        ctl<QRadioButton>(c.vexa ? "rdbPOS" : "rdbVexa")->setChecked(true);
        m_session.modoNativo.set(!c.vexa);
        // With no reply scripted, ComandoRX yields nothing, which is the no-reply case.
        if (!c.resposta.isEmpty())
            m_lib.scriptReply("ComandoRX", c.resposta);
        m_lib.script("ComandoTX", {c.envio});
        m_pagina->FrameEnter();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.waits, QList<int>{10});
        EXPECT_EQ(ctl<QRadioButton>("rdbVexa")->isChecked(), c.vexa);
        EXPECT_EQ(ctl<QRadioButton>("rdbPOS")->isChecked(), !c.vexa);
        EXPECT_EQ(m_session.modoNativo.isNative(), !c.vexa);
    }
}

// Both drawer groups share one switch. Turning monitoring on from either group emits true once,
// checks the enable radio of both groups and shows the Status captions. Turning it off emits false
// and clears the four labels. Leaving the page while on switches off too, and leaving while off
// does nothing.
TEST_F(OutrosTest, DrawerMonitoringSwitchAndLeavingThePage)
{
    TfrmOutros &o = *m_pagina;
    // Either group's switch turns the worker on, and both groups show it.
    for (QRadioButton *ativar : {o.OP_StEnable, o.rbdGavetaAtivar}) {
        SCOPED_TRACE(ativar->objectName().toStdString());
        m_gaveta.clear();
        // click() emits clicked as well as toggled, so whichever of the two the page listens to is
        // exercised.
        ativar->click();
        EXPECT_EQ(m_gaveta, QList<bool>{true});
        EXPECT_TRUE(o.gavetaAtiva());
        EXPECT_TRUE(o.OP_StEnable->isChecked());
        EXPECT_TRUE(o.rbdGavetaAtivar->isChecked());
        EXPECT_EQ(o.LB_StDrawer->text(), "Status");
        EXPECT_EQ(o.lblStatus->text(), "Status");

        // A status reading while on, so the clearing checked below has something to clear.
        o.mostrarGaveta(1);
        EXPECT_EQ(o.LB_DrawerStatus->text(), "Drawer opened");

        (ativar == o.OP_StEnable ? o.OP_StDisable : o.rbdGavetaDesativar)->click();
        EXPECT_EQ(m_gaveta, (QList<bool>{true, false}));
        EXPECT_FALSE(o.gavetaAtiva());
        for (QLabel *rotulo : {o.LB_StDrawer, o.lblStatus, o.LB_DrawerStatus, o.lblGavetaStatus})
            EXPECT_TRUE(rotulo->text().isEmpty()) << rotulo->objectName().toStdString();
    }

    // Leaving the page while monitoring: off, and both "Desativar" radios on.
    m_gaveta.clear();
    o.OP_StEnable->click();
    // A reading fills the status label, so that clearing it on exit can be seen.
    o.mostrarGaveta(2);
    o.FrameExit();
    EXPECT_EQ(m_gaveta, (QList<bool>{true, false}));
    EXPECT_TRUE(o.OP_StDisable->isChecked());
    EXPECT_TRUE(o.rbdGavetaDesativar->isChecked());
    EXPECT_FALSE(o.OP_StEnable->isChecked());
    EXPECT_TRUE(o.LB_DrawerStatus->text().isEmpty());

    // Leaving while off changes nothing.
    o.FrameExit();
    EXPECT_EQ(m_gaveta, (QList<bool>{true, false}));
    // No call reached the library during the test, so the switch and the labels work without the
    // printer.
    EXPECT_TRUE(m_lib.calls.isEmpty());
}

} // namespace
