// The additional-commands and kanji pages against the virtual printer, through the real
// printer library: what they set shows in the printer's configuration (the status page's
// Get config, and the reply itself for the settings that report leaves out), the drawer
// indicator follows the drawer sensor, and the kanji page opens for a kanji printer.
#include "IntegracaoFixture.h"

#include "commands/CommandSend.h"
#include "core/Monitor.h"
#include "pages/TfrmInfo.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

class PerifericosIntegracaoTest : public IntegracaoTest
{
protected:
    // Connected over USB to the RX7300, with kanji fonts when asked.
    void conectar(bool kanji)
    {
        ASSERT_EQ(controlar(kanji ? "kanji on" : "kanji off"), "ok");
        m_janela->frmConfiguracao1->btoAplicarUSB->click();
        concluir();
        esperarConectado();
        ASSERT_EQ(m_janela->btoKanji->isEnabled(), kanji);
        m_host.clear();
    }

    void clicar(QAbstractButton *botao)
    {
        botao->click();
        concluir();
    }

    // The printer's 34-byte configuration reply, read through the printer thread.
    QByteArray configuracao()
    {
        QByteArray resposta;
        m_session->printer().run(
            m_janela.get(), [](PrinterLibrary &lib, Host &host) { return CommandSend::readPrintConfiguration(lib, host); },
            [&resposta](const CommandSend::QueryReply &r) {
                if (r.answered())
                    resposta = r.reply;
            });
        concluir();
        return resposta;
    }

    // Get config on the status page: the report's lines.
    QStringList relatorio()
    {
        clicar(m_janela->btoTabInfo);
        clicar(m_janela->frmInfo1->btoImprimirConfig);
        return m_janela->frmInfo1->Memo1->toPlainText().split(u'\n');
    }

    template<typename F>
    bool esperar(F cond, int ms)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!cond() && relogio.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return cond();
    }
};

TEST_F(PerifericosIntegracaoTest, EverySettingOfBothPagesReachesThePrintersConfiguration)
{
    conectar(true);
    TfrmOutros *o = m_janela->frmOutros1;
    clicar(m_janela->btoTabOutros);

    // Default code page first: the printer restarts after it.
    o->ComboBoxCP->setCurrentText("862");
    clicar(o->RbButtonCommandSet);
    o->rdbAtivarSensor->setChecked(true);
    clicar(o->btoAplicarSensor);
    o->rdbPainelAtivar->setChecked(true);
    clicar(o->btoAplicarPainel);
    o->OP_EnableAutoBuzzer->setChecked(true);
    o->rbExternal->setChecked(true);
    o->TempoBuzzerAut->setText("700");
    clicar(o->RbApplyBuzzerAut);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();

    QByteArray c = configuracao();
    ASSERT_EQ(c.size(), 34);
    EXPECT_EQ(int(c[9]), 14);  // code page 862
    EXPECT_EQ(int(c[22]), 1);  // paper-near-end sensor on
    EXPECT_EQ(int(c[23]), 1);  // panel keys enabled
    EXPECT_EQ(int(c[24]), 2);  // buzzer after cut: external
    EXPECT_EQ(int(c[25]), 7);  // 700 ms
    QStringList linhas = relatorio();
    EXPECT_TRUE(linhas.contains("Code page: CODEPAGE_862")) << linhas.join(" | ").toStdString();

    // The kanji page.
    clicar(m_janela->btoKanji);
    TfrmKanji *k = m_janela->frmKanji1;
    k->rbdSeKanjiAtivar->setChecked(true);
    k->btoSetKanjiCharsClick();
    concluir();
    k->rbdJISGB2312->setChecked(true);
    clicar(k->btoCharCodeSystem);
    k->EditCharSpacingLeft->setText("10");
    k->EditCharSpacingRight->setText("20");
    clicar(k->btoCharSpacing);
    k->cbCharCodeSystem->setCurrentIndex(0); // Unicode(UTF8)
    clicar(k->btoCodeSystem);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();

    c = configuracao();
    ASSERT_EQ(c.size(), 34);
    EXPECT_EQ(int(c[9]), 7);   // Unicode
    EXPECT_EQ(int(c[27]), 1);  // kanji mode on
    EXPECT_EQ(int(c[28]), 0);  // JIS / GB2312
    EXPECT_EQ(int(c[32]), 20); // right first
    EXPECT_EQ(int(c[33]), 10);
    linhas = relatorio();
    for (const char *linha : {"Code page: UNICODE", "Kanji right side char spacing: 20",
                              "Kanji left side char spacing: 10"})
        EXPECT_TRUE(linhas.contains(QLatin1String(linha))) << linha << " in " << linhas.join(" | ").toStdString();
    // The other settings are still there.
    EXPECT_EQ(int(c[22]), 1);
    EXPECT_EQ(int(c[24]), 2);
}

TEST_F(PerifericosIntegracaoTest, CommandSetIsTakenAndTheEntryQueriesFollowIt)
{
    conectar(true);
    TfrmOutros *o = m_janela->frmOutros1;
    TfrmKanji *k = m_janela->frmKanji1;
    // The factory set is the native one: kanji mode cannot be applied.
    ASSERT_TRUE(m_session->modoNativo.isNative());
    clicar(m_janela->btoKanji);
    EXPECT_EQ(m_janela->paginaNaFrente(), static_cast<QWidget *>(k));
    EXPECT_FALSE(k->btoSetKanji->isEnabled());

    clicar(m_janela->btoTabOutros);
    EXPECT_TRUE(o->rdbVexa->isChecked());
    o->rdbPOS->setChecked(true);
    clicar(o->btoAplicarPOS);
    EXPECT_FALSE(m_session->modoNativo.isNative());
    EXPECT_TRUE(m_janela->escPosAtivo);

    // Entering again asks the printer: it answers ESC/POS.
    o->rdbVexa->setChecked(true);
    clicar(m_janela->btoTabConfiguracao);
    clicar(m_janela->btoTabOutros);
    EXPECT_TRUE(o->rdbPOS->isChecked());
    clicar(m_janela->btoKanji);
    EXPECT_TRUE(k->btoSetKanji->isEnabled());

    // Panel keys go out as ESC/POS now and still reach the printer.
    clicar(m_janela->btoTabOutros);
    o->rdbPainelDesativer->setChecked(true);
    clicar(o->btoAplicarPainel);
    EXPECT_EQ(int(configuracao()[23]), 0);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
}

TEST_F(PerifericosIntegracaoTest, DrawerIndicatorFollowsTheSensorAndThePrinterPrintsItsSetup)
{
    conectar(false);
    TfrmOutros *o = m_janela->frmOutros1;
    clicar(m_janela->btoTabOutros);
    o->OP_PinOpen->setChecked(true);
    o->OP_StEnable->click();
    ASSERT_TRUE(m_janela->ThreadStatusGaveta->isRunning());

    ASSERT_EQ(controlar("drawer high"), "ok");
    EXPECT_TRUE(esperar([&] { return o->LB_DrawerStatus->text() == "Drawer opened"; }, 3000))
        << o->LB_DrawerStatus->text().toStdString();
    ASSERT_EQ(controlar("drawer low"), "ok");
    EXPECT_TRUE(esperar([&] { return o->LB_DrawerStatus->text() == "Drawer closed"; }, 3000))
        << o->LB_DrawerStatus->text().toStdString();

    // Leaving the page stops the readings.
    clicar(m_janela->btoTabConfiguracao);
    EXPECT_FALSE(m_janela->ThreadStatusGaveta->isRunning());
    EXPECT_TRUE(o->LB_DrawerStatus->text().isEmpty());

    // Drawer 1 opens (the printer logs the pulse), and the setup comes out on paper.
    clicar(m_janela->btoTabOutros);
    clicar(o->BT_OpenDrawer1);
    clicar(o->btoImprimirConf);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_FALSE(esperarPapel().isEmpty());
}

} // namespace
