// The utility against the virtual printer, through the real printer library: connecting over
// TCP and over the pseudo-terminal.
#include "IntegracaoFixture.h"

#include <QLineEdit>
#include <QRadioButton>

#include "pages/TfrmKanji.h"
#include <QRegularExpression>

namespace {

// Clicking Apply only posts jobs to the printer thread, so concluir must run before
// esperarConectado; it checks that every tab is enabled, that the model label shows "RX7300" and
// that the width list has 7 entries.
TEST_F(IntegracaoTest, UsbApplyConnectsToTheVirtualPrinter)
{
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    // The printer starts in its native command set.
    EXPECT_TRUE(m_session->modoNativo.isNative());
}

TEST_F(IntegracaoTest, SerialApplyConnectsThroughThePseudoTerminal)
{
    TfrmConfiguracao *c = m_janela->frmConfiguracao1;
    // The radio's click can post jobs as well, so concluir runs before the port and flow-control
    // fields are filled in.
    c->rdbSerial->click();
    concluir();
    // "COM9" should reach the "com.9" entry that SetUp wrote to printers.conf, which points at the
    // printer's pseudo-terminal.
    c->cmbPorta->setEditText("COM9");
    c->cmbFlowControl->setCurrentText("None");
    c->btoAplicarSerial->click();
    concluir();
    esperarConectado();
    EXPECT_GE(c->cmbPorta->findText("COM9"), 0);
}

TEST_F(IntegracaoTest, UsbApplyWithoutPrinterFails)
{
    // With the virtual printer stopped, the "usb" entry still names its loopback port but nothing
    // listens there, so the connect fails with the USB error box.
    m_impressora.terminate();
    ASSERT_TRUE(m_impressora.waitForFinished(5000));
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    EXPECT_FALSE(m_session->portaAberta);
    EXPECT_EQ(m_host.boxTexts(),
              QStringList{"USB Initialization Port Error.\nTurn printer ON or reset it. Then try it again\n"});
    EXPECT_FALSE(m_janela->btoTabImpressao->isEnabled());
    // Nothing answered, so no model is shown.
    EXPECT_TRUE(m_janela->LB_PrinterID->isHidden());
}

TEST_F(IntegracaoTest, KanjiPrinterGetsItsKanjiPageOnAnyConnect)
{
    // Without kanji fonts the tab stays off; with them it opens, over USB and over serial.
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    EXPECT_FALSE(m_janela->btoKanji->isEnabled());

    // The control line changes what the printer reports, and the window only reads it on a
    // connect, so USB Apply is clicked again.
    ASSERT_EQ(controlar("kanji on"), "ok");
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    EXPECT_TRUE(m_janela->btoKanji->isEnabled());
    EXPECT_TRUE(m_janela->frmConfiguracao1->kanjiSuportado);
    m_janela->btoKanji->click();
    EXPECT_EQ(m_janela->paginaNaFrente(), static_cast<QWidget *>(m_janela->frmKanji1));

    TfrmConfiguracao *c = m_janela->frmConfiguracao1;
    m_janela->btoTabConfiguracao->click();
    c->rdbSerial->click();
    c->cmbPorta->setEditText("COM9");
    c->cmbFlowControl->setCurrentText("None");
    c->btoAplicarSerial->click();
    concluir();
    EXPECT_TRUE(m_janela->btoKanji->isEnabled());
}

TEST_F(IntegracaoTest, AFailedReconnectClearsTheModel)
{
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    TfrmConfiguracao *c = m_janela->frmConfiguracao1;
    c->rdbEthernet->click();
    // "300" does not fit in an IP octet, so the connect is refused with a box and the earlier
    // model and tabs are cleared.
    c->EdtIPConf1->setText("300");
    c->btoEthernet->click();
    concluir();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Enter a valid IP Address."});
    EXPECT_TRUE(m_janela->LB_PrinterID->isHidden());
    EXPECT_FALSE(m_janela->btoTabImpressao->isEnabled());
}

} // namespace
