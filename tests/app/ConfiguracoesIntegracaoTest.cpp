// The remembered settings end to end: choices made while connected to the virtual printer
// through the real library come back after the window is closed and started again, and the
// stored paper width reaches the width list once the printer's model is known again.
#include "IntegracaoFixture.h"

#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

TEST_F(IntegracaoTest, SettingsChosenOnEveryPageSurviveARestart)
{
    TfrmConfiguracao *c = m_janela->frmConfiguracao1;
    c->rdbSerial->click();
    concluir();
    c->cmbPorta->setEditText("COM9");
    c->cmbFlowControl->setCurrentText("None");
    c->btoAplicarSerial->click();
    concluir();
    esperarConectado();
    c->cmbLargura->setCurrentIndex(5);
    c->cmbQualidade->setCurrentIndex(0);
    m_janela->frmBitmap1->frmBitmap1->rdbFloyde->setChecked(true);
    m_janela->frmCodigoBarras1->Edit1->setText("987654");
    m_janela->frmImpressao1->chkFormatacaoNegrito->setChecked(true);
    m_janela->frmOutros1->EditBuzzerTimes->setText("2");
    m_janela->frmKanji1->EditCharSpacingLeft->setText("3");

    // Closing waits for the port to be closed on the printer thread.
    m_janela->close();
    QDeadlineTimer prazo(10000);
    while (m_janela->isVisible() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_FALSE(m_janela->isVisible());
    m_janela.reset();
    m_session.reset();

    SettingsStore::application().reload();
    m_session = std::make_unique<Session>(m_lib, m_host);
    m_janela = std::make_unique<TformPrincipal>(*m_session);
    m_janela->show();
    concluir();
    c = m_janela->frmConfiguracao1;
    EXPECT_TRUE(c->rdbSerial->isChecked());
    EXPECT_EQ(c->cmbPorta->currentText(), "COM9");
    EXPECT_EQ(c->cmbFlowControl->currentText(), "None");
    EXPECT_EQ(c->cmbQualidade->currentIndex(), 0);
    EXPECT_TRUE(m_janela->frmBitmap1->frmBitmap1->rdbFloyde->isChecked());
    EXPECT_EQ(m_janela->frmCodigoBarras1->Edit1->text(), "987654");
    EXPECT_TRUE(m_janela->frmImpressao1->chkFormatacaoNegrito->isChecked());
    EXPECT_EQ(m_janela->frmOutros1->EditBuzzerTimes->text(), "2");
    EXPECT_EQ(m_janela->frmKanji1->EditCharSpacingLeft->text(), "3");
    EXPECT_EQ(c->cmbLargura->count(), 0);

    // The stored choices connect as they are.
    m_host.clear();
    c->btoAplicarSerial->click();
    concluir();
    esperarConectado();
    EXPECT_EQ(c->cmbLargura->currentIndex(), 5);
}
