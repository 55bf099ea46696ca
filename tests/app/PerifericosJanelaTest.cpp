// The additional-commands and kanji pages inside the main window, over the recording library
// and host: the command-set query on entering them (sent once), the drawer worker switched by
// the page and by leaving it, the command-set flags, and the buttons the window forwards.
#include "JanelaDeTeste.h"

#include "core/Monitor.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kConsulta = QStringLiteral("ComandoTX 1D F9 43 00");

class PerifericosJanelaTest : public JanelaDeTeste
{
protected:
    // Connected over USB to a ready printer; calls and boxes forgotten.
    void conectar()
    {
        criar();
        janela().frmConfiguracao1->btoAplicarUSB->click();
        ASSERT_TRUE(m_session->portaAberta);
        limpar();
    }
};

TEST_F(PerifericosJanelaTest, EnteringTheAdditionalCommandsPageQueriesOnceAndOnlyForKanjiPrinters)
{
    conectar();
    TfrmOutros *o = janela().frmOutros1;
    for (bool kanji : {false, true}) {
        SCOPED_TRACE(kanji ? "kanji" : "no kanji");
        janela().btoTabConfiguracao->click();
        limpar();
        janela().frmConfiguracao1->kanjiSuportado = kanji;
        o->rdbPOS->setChecked(true);
        m_lib.scriptReply("ComandoRX", QByteArray(1, '\0'));
        janela().btoTabOutros->click();
        EXPECT_FALSE(o->isHidden());
        EXPECT_EQ(sequencia().count(kConsulta), kanji ? 1 : 0);
        // A kanji printer's answer selects the radio; the flag stays as the connect left it.
        EXPECT_EQ(o->rdbVexa->isChecked(), kanji);
        EXPECT_FALSE(m_session->modoNativo.isNative());
    }
}

TEST_F(PerifericosJanelaTest, EnteringTheKanjiPageQueriesOnce)
{
    conectar();
    janela().btoKanji->setEnabled(true);
    m_lib.scriptReply("ComandoRX", QByteArray(1, '\0'));
    janela().btoKanji->click();
    EXPECT_FALSE(janela().frmKanji1->isHidden());
    EXPECT_EQ(sequencia().count(kConsulta), 1);
    EXPECT_FALSE(janela().frmKanji1->btoSetKanji->isEnabled());

    // The window forwards the kanji mode Apply to the page.
    limpar();
    janela().frmKanji1->rbdSeKanjiAtivar->setChecked(true);
    janela().frmKanji1->btoSetKanji->setEnabled(true);
    janela().frmKanji1->btoSetKanji->click();
    EXPECT_EQ(sequencia(), QStringList{"ComandoTX 1C 26"});
}

TEST_F(PerifericosJanelaTest, DrawerWorkerFollowsTheSwitchAndStopsWhenThePageIsLeft)
{
    conectar();
    TfrmOutros *o = janela().frmOutros1;
    Monitor *gaveta = janela().ThreadStatusGaveta;
    janela().btoTabOutros->click();
    o->OP_StEnable->click();
    EXPECT_TRUE(gaveta->isRunning());
    EXPECT_TRUE(janela().gavetaAtiva);

    // One step of the worker shows its reading on the page.
    limpar();
    m_lib.script("Le_Status_Gaveta", {1});
    gaveta->step();
    EXPECT_EQ(o->LB_DrawerStatus->text(), "Drawer opened");

    o->OP_StDisable->click();
    EXPECT_FALSE(gaveta->isRunning());
    EXPECT_FALSE(janela().gavetaAtiva);

    // Leaving the page while it runs stops it, and both switches show "Desativar".
    o->OP_StEnable->click();
    ASSERT_TRUE(gaveta->isRunning());
    janela().btoTabConfiguracao->click();
    EXPECT_FALSE(gaveta->isRunning());
    EXPECT_FALSE(janela().gavetaAtiva);
    EXPECT_TRUE(o->OP_StDisable->isChecked());
    EXPECT_TRUE(o->rbdGavetaDesativar->isChecked());
    EXPECT_TRUE(o->LB_StDrawer->text().isEmpty());
}

TEST_F(PerifericosJanelaTest, ForwardedButtonsShowTheHourglassAndChangeTheCommandSetFlags)
{
    conectar();
    TfrmOutros *o = janela().frmOutros1;
    janela().btoTabOutros->click();
    m_session->modoNativo.set(true);
    limpar();
    o->rdbPOS->setChecked(true);
    o->btoAplicarPOS->click();
    EXPECT_EQ(sequencia(), QStringList{"ComandoTX 1D F9 35 01"});
    EXPECT_TRUE(janela().escPosAtivo);
    EXPECT_FALSE(m_session->modoNativo.isNative());
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));

    // Panel keys now use the ESC/POS sequence; a good send asks for no status check.
    limpar();
    o->rdbPainelAtivar->setChecked(true);
    o->btoAplicarPainel->click();
    EXPECT_EQ(sequencia(), QStringList{"ComandoTX 1B 63 35 30"});

    // Print setup restores the serial panel's flow control.
    limpar();
    QComboBox *fluxo = janela().frmConfiguracao1->cmbFlowControl;
    fluxo->setCurrentIndex(fluxo->findText("XON/XOFF"));
    ASSERT_GE(fluxo->currentIndex(), 0);
    o->btoImprimirConf->click();
    EXPECT_EQ(sequencia(), (QStringList{"ConfigFlowControl(0)", "ComandoTX 1D F9 29 30", "ConfigFlowControl(3)"}));

    // The buzzer is not forwarded with the hourglass: the page shows its own.
    limpar();
    o->btoBuzzerAplicar->click();
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
    EXPECT_TRUE(sequencia().contains("ComandoTX 1B 28 41 05 00 61 64 05 05 05"));
    EXPECT_EQ(m_host.waits.first(), 5100);
}

} // namespace
