// The utility against the virtual printer, through the real printer library: connecting over
// TCP and over the pseudo-terminal.
#include "IntegracaoFixture.h"

#include <QRadioButton>
#include <QRegularExpression>

namespace {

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
    c->rdbSerial->click();
    concluir();
    c->cmbPorta->setEditText("COM9");
    c->cmbFlowControl->setCurrentText("None");
    c->btoAplicarSerial->click();
    concluir();
    esperarConectado();
    EXPECT_GE(c->cmbPorta->findText("COM9"), 0);
}

TEST_F(IntegracaoTest, UsbApplyWithoutPrinterFails)
{
    m_impressora.terminate();
    ASSERT_TRUE(m_impressora.waitForFinished(5000));
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    EXPECT_FALSE(m_session->portaAberta);
    EXPECT_EQ(m_host.boxTexts(),
              QStringList{"USB Initialization Port Error.\nTurn printer ON or reset it. Then try it again\n"});
    EXPECT_FALSE(m_janela->btoTabImpressao->isEnabled());
}

} // namespace
