// The status side of the main window over the recording library and host: the status page's
// indicators as the status worker paints them, its monitoring switch, Get log and Get config,
// the busy check, the post-command status check and the drawer status step. Workers are
// stepped by hand: no test sleeps.
#include "JanelaDeTeste.h"

#include "core/Monitor.h"
#include "Shape.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmInfo.h"
#include "pages/TfrmOutros.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// The extended status of a printer with nothing to report, as the virtual printer gives it.
const QByteArray kSaudavel("\x12\x80\x00\x03", 4);

// Builds a four-byte status reply from single bytes. The explicit length keeps zero bytes, which a
// constructor taking a plain C string would treat as the end of the data.
QByteArray bytes4(quint8 b0, quint8 b1, quint8 b2, quint8 b3)
{
    // The char() casts are needed because values above 0x7F cannot be narrowed into a braced char
    // array where char is signed.
    const char b[] = {char(b0), char(b1), char(b2), char(b3)};
    return QByteArray(b, 4);
}

// Turns a colour into the one-letter code that pagina() prints. The codes are listed in pagina()'s
// comment.
QString letraCor(const QColor &c)
{
    // Masking with 0xFFFFFF drops the alpha byte of the QRgb, so only red, green and blue decide
    // the case.
    switch (c.rgb() & 0xFFFFFF) {
    case 0xFF0404: return "R";
    case 0x008800: return "G";
    case 0xFBFB00: return "Y";
    case 0xBBBBBB: return "g";
    case 0x030303: return "d";
    case 0x858585: return "-";
    }
    // Any colour outside the six known ones comes back as its #rrggbb name, so a failure shows the
    // value that was actually painted.
    return c.name();
}

// Fixture whose helpers turn the status page, the enabled tabs and the enabled groups into one
// string or list each, so a test compares them in a single expectation.
class StatusTest : public JanelaDeTeste
{
protected:
    TfrmInfo *info() { return janela().frmInfo1; }

    // Connected over USB to a ready printer; calls and boxes forgotten.
    void conectar()
    {
        criar();
        janela().frmConfiguracao1->btoAplicarUSB->click();
        // A failing ASSERT here returns only from conectar, not from the calling test. The test
        // then goes on and fails on its own expectations.
        ASSERT_TRUE(m_session->portaAberta);
        // Forgets the calls and boxes made while connecting, so later expectations see only the
        // calls the test itself caused.
        limpar();
    }

    // The page as a line: power, on-line, paper, cover, temperature, cutter as shape colour
    // (R red, G green, Y yellow, g grey) and label colour (d dark, - dim); then the error line.
    QString pagina()
    {
        // Gives a line such as "power G, online Gd, paper Gd, cover Gd, temp Gd, cutter Gd | ''".
        // Each indicator is its shape letter followed by its label letter.
        TfrmInfo *p = info();
        QStringList partes;
        partes << "power " + letraCor(p->shpLigadoDesligado->brushColor());
        // Pairs each indicator's shape with its label. The order must match nomes below, because
        // both arrays are walked with the same index.
        const std::pair<Shape *, QLabel *> ind[] = {{p->shpOnlineOffline, p->lblOnlineOffline},
                                                    {p->shpPapelOkInterferenciaFimSem, p->lblPapelOkInterferenciaFimSem},
                                                    {p->shpTampaAbertaOk, p->lblTampaOkAberta},
                                                    {p->shpTemperaturaNormalAlta, p->lblTemperaturaNormalAlta},
                                                    {p->shpGuilhotinaOkErro, p->lblGuilhotinaOkErro}};
        const char *nomes[] = {"online", "paper", "cover", "temp", "cutter"};
        for (int i = 0; i < 5; ++i)
            partes << QString("%1 %2%3").arg(nomes[i], letraCor(ind[i].first->brushColor()),
                                             letraCor(ind[i].second->palette().color(QPalette::WindowText)));
        // A hidden error line prints as hidden, while a shown but empty one prints as ''. This
        // lets a case tell "hidden" apart from "cleared".
        const QString erro = p->lblInfoErros->isHidden() ? QString("hidden") : "'" + p->lblInfoErros->text() + "'";
        return partes.join(", ") + " | " + erro;
    }

    // Walks the memo's text blocks, so each paragraph becomes one entry. A QTextDocument always
    // has at least one block, so an empty memo still yields one empty string.
    QStringList linhasMemo()
    {
        QStringList r;
        for (QTextBlock b = info()->Memo1->document()->begin(); b.isValid(); b = b.next())
            r << b.text();
        return r;
    }

    // Lists the enabled tab buttons by object name in a fixed order, with Kanji last. Expectations
    // such as kTodasAbas plus "btoKanji" rely on that order.
    QStringList abasHabilitadas()
    {
        QStringList r;
        for (GradientButton *b : {janela().btoTabImpressao, janela().btoBitmap, janela().btoTabCodigoBarra,
                                  janela().btoTabConfiguracao, janela().btoTabInfo, janela().btoTabOutros,
                                  janela().btoKanji})
            if (b->isEnabled())
                r << b->objectName();
        return r;
    }

    QStringList gruposHabilitados()
    {
        QStringList r;
        TfrmConfiguracao *c = janela().frmConfiguracao1;
        // The static_casts give the initializer list a single element type. The list mixes the
        // configuration page's groups with the status page's GroupBox1.
        for (QWidget *g : {static_cast<QWidget *>(c->GroupPrinting), static_cast<QWidget *>(c->gbPartialCutAdjust),
                           static_cast<QWidget *>(c->GroupFirmware), static_cast<QWidget *>(info()->GroupBox1)})
            if (g->isEnabled())
                r << g->objectName();
        return r;
    }
};

// Leaves out btoKanji. Tests add it only when the printer reports kanji support.
const QStringList kTodasAbas = {"btoTabImpressao", "btoBitmap", "btoTabCodigoBarra", "btoTabConfiguracao",
                                "btoTabInfo", "btoTabOutros"};
const QStringList kTodosGrupos = {"GroupPrinting", "gbPartialCutAdjust", "GroupFirmware", "GroupBox1"};

// ----- the status page's indicators -----

TEST_F(StatusTest, StatusReadingsPaintTheIndicators)
{
    // One status reading: the value LeituraStatusEstendido returns, the reply bytes it hands back,
    // and the pagina() line expected afterwards.
    struct Caso
    {
        const char *nome;
        int resultado;      // LeituraStatusEstendido
        QByteArray status;
        QString esperado;
    };
    // The idle state after a reset: every shape grey and every label dim.
    const QString cinza = "power g, online g-, paper g-, cover g-, temp g-, cutter g-";
    // Cases that expect 'earlier' on the error line are the readings that leave the error text
    // untouched.
    const Caso casos[] = {
        {"ready", 1, kSaudavel, "power G, online Gd, paper Gd, cover Gd, temp Gd, cutter Gd | ''"},
        {"cover open and paper out: the paper text is written last", 1, bytes4(0x12, 0x20, 0, 3),
         "power G, online Rd, paper Rd, cover Rd, temp Gd, cutter Gd | 'Please, put paper'"},
        {"cover open", 1, bytes4(0x12, 0x00, 0, 3),
         "power G, online Rd, paper Gd, cover Rd, temp Gd, cutter Gd | 'Please, close the printer cover'"},
        {"paper near end: yellow, still on-line, no error text", 1, bytes4(0x12, 0x82, 0, 3),
         "power G, online Gd, paper Yd, cover Gd, temp Gd, cutter Gd | ''"},
        {"off-line alone leaves the error line's text as it was", 1, bytes4(0x1A, 0x80, 0, 3),
         "power G, online Rd, paper Gd, cover Gd, temp Gd, cutter Gd | 'earlier'"},
        {"high temperature and cutter error", 1, bytes4(0x12, 0x80, 0x08, 0x07),
         "power G, online Gd, paper Gd, cover Gd, temp Rd, cutter Rd | ''"},
        {"byte 0 = 0: only the power lamp is red", 1, bytes4(0x00, 0x20, 0x08, 0x04),
         "power R, online g-, paper g-, cover g-, temp g-, cutter g- | 'earlier'"},
        {"no answer: power and on-line red, the rest as they were", 0, QByteArray(),
         "power R, online Rd, paper g-, cover g-, temp g-, cutter g- | 'earlier'"},
    };
    conectar();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Clicking the Status tab before each case resets the page to grey. It also means each
        // case starts from the same running monitor, whatever the previous case painted.
        janela().btoTabInfo->click(); // grey again, monitoring on
        ASSERT_EQ(pagina(), cinza + " | hidden");
        // Placing a known text first shows whether the step rewrote the error line or left it
        // alone.
        info()->lblInfoErros->setText("earlier");
        limpar();
        m_lib.script("LeituraStatusEstendido", {caso.resultado});
        // An empty status stands for the no-answer case, so no reply is scripted for it.
        if (!caso.status.isEmpty())
            m_lib.scriptReply("LeituraStatusEstendido", caso.status);
        // The step is run by hand on the test thread, so no timer or sleep is involved.
        janela().ThreadStatus2->step();
        EXPECT_EQ(pagina(), caso.esperado);
        EXPECT_EQ(m_lib.names(), QStringList{"LeituraStatusEstendido"});
        // Only an unanswered read waits (between two repaints).
        EXPECT_EQ(m_host.waits, caso.resultado == 1 ? QList<int>{} : QList<int>{100});
    }
}

TEST_F(StatusTest, StatusWorkerFollowsTheInterface)
{
    conectar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    Monitor *m = janela().ThreadStatus2;
    // On USB, nextDelay(true) equals the one-second period.
    EXPECT_EQ(m->period(), 1000);
    EXPECT_EQ(m->nextDelay(true), 1000);

    // Parallel: the standard status is read first.
    c->rdbParalela->setChecked(true);
    // With the parallel link, one step makes two reads: Le_Status and then the extended status.
    m->step();
    EXPECT_EQ(m_lib.names(), (QStringList{"Le_Status", "LeituraStatusEstendido"}));

    // A network link rests one more second before each read; the step itself does not wait.
    limpar();
    c->rdbEthernet->setChecked(true);
    EXPECT_EQ(m->nextDelay(false), 1000);
    // The one-second rest is added to the period: 1000 + 1000 = 2000, and only when the argument
    // is true.
    EXPECT_EQ(m->nextDelay(true), 2000);
    m->step();
    EXPECT_EQ(m_lib.names(), QStringList{"LeituraStatusEstendido"});
    // The extra second appears only in the delay, never as a host wait inside the step.
    EXPECT_TRUE(m_host.waits.isEmpty());
}

// ----- monitoring on and off -----

TEST_F(StatusTest, StatusTabResetsToGreyAndStartsMonitoringLeavingStopsIt)
{
    conectar();
    Monitor *m = janela().ThreadStatus2;
    EXPECT_FALSE(m->isRunning());

    janela().btoTabInfo->click();
    EXPECT_TRUE(m->isRunning());
    EXPECT_TRUE(janela().statusAtivo);
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Deactivate");
    // Right after the reset, every label shows its fault wording.
    EXPECT_EQ(info()->lblOnlineOffline->text(), "Off-Line");
    EXPECT_EQ(info()->lblPapelOkInterferenciaFimSem->text(), "Without paper");
    EXPECT_EQ(info()->lblTampaOkAberta->text(), "Opened cover");
    EXPECT_EQ(info()->lblTemperaturaNormalAlta->text(), "High temperature");
    EXPECT_EQ(info()->lblGuilhotinaOkErro->text(), "Cutter error");
    EXPECT_EQ(info()->lblLigadoDesligado->text(), "off");
    // The first step comes as soon as the event loop turns; then every second.
    EXPECT_EQ(m->armedDelay(), 0);
    m_lib.scriptReply("LeituraStatusEstendido", bytes4(0x12, 0x00, 0, 3));
    m->step();
    // Before any step the delay is 0; once a step has run, the next one is armed a full period
    // later.
    EXPECT_EQ(m->armedDelay(), 1000);
    // This checks only part of the page. The streamed text prints the whole line if it fails.
    EXPECT_NE(pagina().indexOf("cover Rd"), -1) << pagina().toStdString();

    // Clicking Status again while monitoring: stopped, grey, started again.
    janela().btoTabInfo->click();
    // A second click repaints the page grey and hides the error line, even though a cover reading
    // had just painted it.
    EXPECT_EQ(pagina(), "power g, online g-, paper g-, cover g-, temp g-, cutter g- | hidden");
    EXPECT_TRUE(m->isRunning());
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Deactivate");

    // Any other page stops it.
    for (GradientButton *aba : {janela().btoTabImpressao, janela().btoBitmap, janela().btoTabCodigoBarra,
                                janela().btoTabConfiguracao, janela().btoTabOutros}) {
        SCOPED_TRACE(aba->objectName().toStdString());
        // Re-entering Status on each pass means every other tab is tried against a running
        // monitor.
        janela().btoTabInfo->click();
        ASSERT_TRUE(m->isRunning());
        aba->click();
        EXPECT_FALSE(m->isRunning());
        // An armed delay of -1 means no step is pending after the stop.
        EXPECT_EQ(m->armedDelay(), -1);
        EXPECT_FALSE(janela().statusAtivo);
        EXPECT_EQ(info()->btoStatusAtualizar->text(), "Activate");
    }
}

TEST_F(StatusTest, ToggleSwitchesMonitoringAndStoppingPaintsIdle)
{
    conectar();
    janela().btoTabInfo->click();
    Monitor *m = janela().ThreadStatus2;
    // This is the reply the first test calls cover open and paper out, so the error line is shown
    // before monitoring is switched off.
    m_lib.scriptReply("LeituraStatusEstendido", bytes4(0x12, 0x20, 0, 3));
    m->step();
    ASSERT_FALSE(info()->lblInfoErros->isHidden());

    info()->btoStatusAtualizar->click(); // Deactivate
    EXPECT_FALSE(m->isRunning());
    EXPECT_FALSE(janela().statusAtivo);
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Activate");
    // Stopping repaints the idle grey page and hides the error line that the reading had shown.
    EXPECT_EQ(pagina(), "power g, online g-, paper g-, cover g-, temp g-, cutter g- | hidden");

    info()->btoStatusAtualizar->click(); // Activate
    EXPECT_TRUE(m->isRunning());
    EXPECT_TRUE(janela().statusAtivo);
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Deactivate");
}

// ----- Get log and Get config -----

TEST_F(StatusTest, GetConfigWhileMonitoringStopsItAndShowsTheReport)
{
    conectar();
    janela().btoTabInfo->click();
    limpar();
    // A 34-byte reply that is zero except bytes 0, 2, 11 and 12. Traced through the report: 3
    // gives "Line spacing : 3", zero byte 1 gives "Font: 0", 1 gives "Underlined: Yes", and bytes
    // 11 and 12 give the intensity and align lines.
    QByteArray resposta(34, '\0');
    resposta[0] = 3;
    resposta[2] = 1;
    resposta[11] = 3;
    resposta[12] = 2;
    m_lib.scriptReply("ComandoRX", resposta);
    info()->btoImprimirConfig->click();

    // Get config first stops monitoring, so the status worker's reads cannot come between the send
    // and the read of the report.
    EXPECT_FALSE(janela().ThreadStatus2->isRunning());
    EXPECT_FALSE(janela().statusAtivo);
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Activate");
    // One send followed by one read of exactly 34 bytes.
    EXPECT_EQ(sequencia(), (QStringList{"ComandoTX 1D F9 43 01", "ComandoRX(34)"}));
    // A single 10 ms wait comes between the send and the read.
    EXPECT_EQ(m_host.waits, QList<int>{10});
    // The cursor list shows it switched on once and off once around the exchange.
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));

    const QStringList linhas = linhasMemo();
    ASSERT_EQ(linhas.size(), 25);
    EXPECT_EQ(linhas[0], "Line spacing : 3");
    EXPECT_EQ(linhas[1], "Font: 0");
    EXPECT_EQ(linhas[2], "Underlined: Yes");
    EXPECT_EQ(linhas[11], "Intensity: High");
    EXPECT_EQ(linhas[12], "Align: Rigth");
    EXPECT_EQ(linhas[24], "Kanji left side char spacing: 0");
    // The configuration report keeps its vertical scroll bar always on; the log view at 703 turns
    // it off.
    EXPECT_EQ(info()->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(StatusTest, GetConfigWithoutAWholeAnswerSaysSoAndShowsNothing)
{
    // A refused send, a short reply and no reply at all: never a report made of spaces.
    for (const QByteArray &resposta : {QByteArray(), QByteArray("\x03\x00\x01", 3), QByteArray(1, 'x')}) {
        for (const bool envioRecusado : {true, false}) {
            // A refused send is paired only with no reply, which gives four runs: refused, no
            // reply, a three-byte reply and a one-byte reply.
            if (envioRecusado && !resposta.isEmpty())
                continue;
            SCOPED_TRACE(resposta.toHex().toStdString() + (envioRecusado ? " refused" : ""));
            conectar();
            info()->Memo1->setPlainText("earlier");
            if (envioRecusado)
                m_lib.script("ComandoTX", {0});
            if (!resposta.isEmpty())
                m_lib.scriptReply("ComandoRX", resposta);
            info()->btoImprimirConfig->click();
            EXPECT_EQ(info()->Memo1->toPlainText(), "");
            EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication error"});
        }
    }
}

TEST_F(StatusTest, GetLogSplitsAtCarriageReturnsAndRefreshesTheStatus)
{
    conectar();
    janela().btoTabInfo->click();
    limpar();
    // The scripted log is 28 bytes: "Power on\r\n" is 10, "Cut 12\r\n" is 8 and "Paper out\r" is
    // 10.
    m_lib.scriptReply("LerLogInformacao", QByteArray("Power on\r\nCut 12\r\nPaper out\r", 28));
    m_lib.scriptReply("LeituraStatusEstendido", kSaudavel);
    info()->btoImprimirLog->click();

    EXPECT_FALSE(janela().ThreadStatus2->isRunning());
    EXPECT_EQ(info()->btoStatusAtualizar->text(), "Activate");
    const QStringList linhas = linhasMemo();
    ASSERT_GE(linhas.size(), 3);
    EXPECT_EQ(linhas.mid(0, 3), (QStringList{"Power on", "Cut 12", "Paper out"}));
    // The rest of the 700-byte buffer is the spaces the library did not overwrite.
    EXPECT_EQ(linhas.size(), 4);
    // The read buffer is 700 bytes, so 700 - 28 = 672 spaces follow the last carriage return and
    // form the fourth line.
    EXPECT_EQ(linhas[3], QString(700 - 28, ' '));
    EXPECT_EQ(info()->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // 100 ms after the read, then the status refresh with its 300 ms.
    EXPECT_EQ(m_host.waits, (QList<int>{100, 300}));
    // The log read comes first. The status refresh then runs as temporary set, extended read and
    // restore.
    EXPECT_EQ(sequencia(), (QStringList{"LerLogInformacao()", "TempCommandSet(0)", "LeituraStatusEstendido()",
                                        "TempCommandRestore()"}));
    // The refresh read the healthy status kSaudavel, so the indicator stays hidden.
    EXPECT_TRUE(janela().Label1->isHidden());
}

TEST_F(StatusTest, GetLogFailingSaysSoWithoutRefresh)
{
    conectar();
    info()->Memo1->setPlainText("earlier");
    m_lib.script("LerLogInformacao", {0});
    info()->btoImprimirLog->click();
    EXPECT_EQ(info()->Memo1->toPlainText(), "");
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication error"});
    // Only the 100 ms wait after the read happens. The failure skips the status refresh and its
    // 300 ms wait.
    EXPECT_EQ(m_host.waits, QList<int>{100});
    EXPECT_EQ(m_lib.names(), QStringList{"LerLogInformacao"});
}

// ----- post-command status check -----

TEST_F(StatusTest, PostCommandCheckWritesTheIndicator)
{
    struct Caso
    {
        const char *nome;
        int tempSet;
        int leitura;
        QByteArray status;
        QString indicador; // empty: hidden
    };
    // Cases after the first three report several faults at once. Their names say which text wins,
    // and the order of the expectations follows that priority.
    const Caso casos[] = {
        {"ready", 1, 1, kSaudavel, ""},
        {"temporary set refused: Off, no read", 0, 1, kSaudavel, "Off"},
        {"no answer", 1, 0, QByteArray(), "Off"},
        {"high temperature comes first", 1, 1, bytes4(0x12, 0x20, 0x08, 0x00), "High temperature"},
        {"cutter before cover", 1, 1, bytes4(0x12, 0x00, 0x08, 0x03), "Cutter error"},
        {"cover before paper", 1, 1, bytes4(0x12, 0x20, 0x00, 0x03), "Opened cover"},
        {"paper out", 1, 1, bytes4(0x12, 0xA0, 0x00, 0x03), "Without paper"},
    };
    conectar();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        limpar();
        janela().mostrarIndicador(caso.indicador.isEmpty()); // the opposite of what should follow
        m_lib.script("TempCommandSet", {caso.tempSet});
        m_lib.script("LeituraStatusEstendido", {caso.leitura});
        if (!caso.status.isEmpty())
            m_lib.scriptReply("LeituraStatusEstendido", caso.status);
        janela().verificarStatus();
        EXPECT_EQ(janela().Label1->isHidden(), caso.indicador.isEmpty());
        EXPECT_EQ(janela().Image1->isHidden(), caso.indicador.isEmpty());
        if (!caso.indicador.isEmpty()) {
            EXPECT_EQ(janela().Label1->text(), caso.indicador);
        }
        // Every case waits 300 ms once, including the one where the temporary set is refused.
        EXPECT_EQ(m_host.waits, QList<int>{300});
        // The restore is the last call even when the temporary set failed.
        EXPECT_EQ(m_lib.names().last(), "TempCommandRestore");
        EXPECT_EQ(m_lib.count("LeituraStatusEstendido"), caso.tempSet == 1 ? 1 : 0);
    }
}

// ----- busy check -----

TEST_F(StatusTest, BusyCheckAfterZigbeeApplyEnablesAndDisablesThePages)
{
    // No conectar here: the Zigbee apply below is what opens the link.
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->rdbZigbee->setChecked(true);

    // Cover open: indicator, command pages and groups off, the busy worker polls.
    m_lib.scriptReply("LeituraStatusEstendido", bytes4(0x12, 0x00, 0, 3));
    c->btZigbeeApply->click();
    EXPECT_FALSE(janela().Label1->isHidden());
    EXPECT_EQ(janela().Label1->text(), "Opened cover");
    EXPECT_EQ(abasHabilitadas(), (QStringList{"btoTabConfiguracao", "btoTabInfo"}));
    EXPECT_EQ(gruposHabilitados(), QStringList{});
    // The apply itself creates the busy worker when the first reading answers.
    Monitor *busy = janela().ThreadVerificaBusy;
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isRunning());
    EXPECT_EQ(busy->period(), 500);
    // The cursor ends switched off once the apply returns.
    EXPECT_EQ(m_host.cursor.last(), false);

    // The worker's next check finds no answer: the status tab goes off too.
    limpar();
    m_lib.script("LeituraStatusEstendido", {0});
    busy->step();
    EXPECT_EQ(janela().Label1->text(), "Communication error");
    EXPECT_EQ(abasHabilitadas(), QStringList{"btoTabConfiguracao"});
    // After a failed check the worker stays armed for its 500 ms period.
    EXPECT_EQ(busy->armedDelay(), 500);

    // Then the printer is ready and has kanji fonts: everything back, Kanji included.
    limpar();
    m_lib.scriptReply("LeituraStatusEstendido", kSaudavel);
    // The reply 'E' marks the printer as having kanji fonts.
    m_lib.scriptReply("ComandoRX", "E");
    busy->step();
    EXPECT_TRUE(janela().Label1->isHidden());
    EXPECT_EQ(abasHabilitadas(), kTodasAbas + QStringList{"btoKanji"});
    EXPECT_EQ(gruposHabilitados(), kTodosGrupos);
    EXPECT_TRUE(c->kanjiSuportado);
    // Once the printer is ready, a kanji query follows the status read.
    EXPECT_EQ(sequencia(), (QStringList{"LeituraStatusEstendido()", "ComandoTX 1D F9 41 00", "ComandoRX(1)"}));
    EXPECT_EQ(m_host.waits, QList<int>{100});
    // The worker itself keeps polling; a page switch stops it.
    EXPECT_TRUE(busy->isRunning());
    janela().btoTabConfiguracao->click();
    EXPECT_FALSE(busy->isRunning());

    // A new start that finds the printer ready asks for kanji once more and keeps the
    // worker stopped; without 'E' the Kanji page stays off.
    limpar();
    // Restarts the same worker before the start, so the start has to stop it again.
    busy->resume();
    m_lib.scriptReply("LeituraStatusEstendido", kSaudavel);
    m_lib.scriptReply("ComandoRX", "E");
    // Two replies are scripted, 'E' then 'N'. Two kanji reads follow and the second one leaves
    // Kanji off.
    m_lib.scriptReply("ComandoRX", "N");
    janela().iniciarVerificacaoBusy();
    EXPECT_FALSE(busy->isRunning());
    EXPECT_FALSE(janela().btoKanji->isEnabled());
    EXPECT_FALSE(c->kanjiSuportado);
    EXPECT_EQ(m_lib.count("ComandoRX"), 2);
    // The start reuses the existing worker object instead of making a new one.
    EXPECT_EQ(janela().ThreadVerificaBusy, busy);
}

TEST_F(StatusTest, BusyCheckWithoutAnswerCreatesNoWorker)
{
    criar();
    janela().frmConfiguracao1->rdbZigbee->setChecked(true);
    // Every extended read fails by default, so the apply never reaches the point of creating a
    // busy worker.
    m_lib.setDefault("LeituraStatusEstendido", 0);
    janela().frmConfiguracao1->btZigbeeApply->click();
    EXPECT_EQ(janela().Label1->text(), "Communication error");
    EXPECT_FALSE(janela().Label1->isHidden());
    EXPECT_EQ(abasHabilitadas(), QStringList{"btoTabConfiguracao"});
    EXPECT_EQ(janela().ThreadVerificaBusy, nullptr);
}

// ----- drawer status -----

TEST_F(StatusTest, DrawerStepTextsFollowThePinSetting)
{
    conectar();
    TfrmOutros *o = janela().frmOutros1;
    Monitor *m = janela().ThreadStatusGaveta;
    // The drawer worker polls every 500 ms and is stopped until something resumes it.
    EXPECT_EQ(m->period(), 500);
    EXPECT_FALSE(m->isRunning());

    struct Caso
    {
        // The returns of TempCommandSet and Le_Status_Gaveta, the pin choice in each of the two
        // drawer groups, and the expected text for each group.
        int tempSet, leitura;
        bool pinOpenNovo, pinOpenAntigo;
        const char *novo, *antigo;
    };
    // Traced: reading 1 with the pin set to open gives "Drawer opened", while with the pin set to
    // closed it gives "Drawer closed". Reading 2 flips both. A failed read or a refused set gives
    // "Communication error" in both groups.
    const Caso casos[] = {
        {1, 1, true, false, "Drawer opened", "Drawer closed"},
        {1, 2, true, false, "Drawer closed", "Drawer opened"},
        {1, 2, false, true, "Drawer opened", "Drawer closed"},
        {1, 0, true, true, "Communication error", "Communication error"},
        {0, 1, true, true, "Communication error", "Communication error"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(caso.tempSet).arg(caso.leitura).toStdString());
        limpar();
        (caso.pinOpenNovo ? o->OP_PinOpen : o->OP_PinClosed)->setChecked(true);
        (caso.pinOpenAntigo ? o->rbPinOpen : o->rbPinClosed)->setChecked(true);
        m_lib.script("TempCommandSet", {caso.tempSet});
        m_lib.script("Le_Status_Gaveta", {caso.leitura});
        m->step();
        EXPECT_EQ(o->LB_DrawerStatus->text(), caso.novo);
        EXPECT_EQ(o->lblGavetaStatus->text(), caso.antigo);
        EXPECT_EQ(m_lib.names().first(), "TempCommandSet");
        EXPECT_EQ(m_lib.names().last(), "TempCommandRestore");
        // The drawer is read once when the temporary set succeeds and never when it is refused.
        EXPECT_EQ(m_lib.count("Le_Status_Gaveta"), caso.tempSet);
    }
}

// ----- close -----

TEST_F(StatusTest, CloseStopsTheWorkersBeforeThePortCloses)
{
    conectar();
    janela().btoTabInfo->click();
    // Resuming the drawer worker means two workers are running when the window closes.
    janela().ThreadStatusGaveta->resume();
    janela().close();
    EXPECT_FALSE(janela().ThreadStatus2->isRunning());
    EXPECT_FALSE(janela().ThreadStatusGaveta->isRunning());
}

} // namespace
