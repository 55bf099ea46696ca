// The status side against the virtual printer, through the real printer library: faults
// injected into the printer show on the status page while monitoring runs on its own timer.
#include "IntegracaoFixture.h"

#include "core/Monitor.h"
#include "Shape.h"
#include "pages/TfrmInfo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>

namespace {

class StatusIntegracaoTest : public IntegracaoTest
{
protected:
    // Turns the event loop until `cond` holds or `ms` have passed; returns the time taken,
    // or -1 when the condition never held.
    template<typename F>
    qint64 esperar(F cond, int ms)
    {
        QElapsedTimer relogio;
        relogio.start();
        while (!cond() && relogio.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return cond() ? relogio.elapsed() : -1;
    }

    QColor tampa() const { return m_janela->frmInfo1->shpTampaAbertaOk->brushColor(); }
};

const QColor kVermelho(0xFF, 0x04, 0x04);
const QColor kVerde(0x00, 0x88, 0x00);

TEST_F(StatusIntegracaoTest, CoverOpenedTurnsTheCoverIndicatorRedWithinTwoPeriods)
{
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    m_janela->btoTabInfo->click();
    concluir();
    TfrmInfo *info = m_janela->frmInfo1;
    const int periodo = m_janela->ThreadStatus2->period();
    ASSERT_EQ(periodo, 1000);
    ASSERT_TRUE(m_janela->ThreadStatus2->isRunning());

    // The first reading comes at once: a closed cover.
    ASSERT_GE(esperar([&] { return tampa() == kVerde; }, periodo), 0);

    ASSERT_EQ(controlar("cover open"), "ok");
    const qint64 ms = esperar([&] { return tampa() == kVermelho; }, 2 * periodo + 500);
    ASSERT_GE(ms, 0) << "the cover indicator did not turn red";
    EXPECT_LE(ms, 2 * periodo + 500);
    EXPECT_EQ(info->shpOnlineOffline->brushColor(), kVermelho);
    EXPECT_FALSE(info->lblInfoErros->isHidden());
    EXPECT_EQ(info->lblInfoErros->text(), "Please, close the printer cover");

    ASSERT_EQ(controlar("cover closed"), "ok");
    EXPECT_GE(esperar([&] { return tampa() == kVerde; }, 2 * periodo + 500), 0);
    EXPECT_EQ(info->lblInfoErros->text(), "");

    // Leaving the page stops the readings.
    m_janela->btoTabConfiguracao->click();
    concluir();
    EXPECT_FALSE(m_janela->ThreadStatus2->isRunning());
    const int passos = m_janela->ThreadStatus2->steps();
    esperar([] { return false; }, 300);
    EXPECT_EQ(m_janela->ThreadStatus2->steps(), passos);
}

TEST_F(StatusIntegracaoTest, GetConfigDecodesThePrintersReply)
{
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    m_janela->btoTabInfo->click();
    concluir();
    m_janela->frmInfo1->btoImprimirConfig->click();
    concluir();
    const QStringList linhas = m_janela->frmInfo1->Memo1->toPlainText().split(u'\n');
    ASSERT_EQ(linhas.size(), 25);
    EXPECT_TRUE(linhas[0].startsWith("Line spacing : ")) << linhas[0].toStdString();
    // Factory settings: normal intensity, left aligned.
    EXPECT_EQ(linhas[11], "Intensity: Normal");
    EXPECT_EQ(linhas[12], "Align: Left");
    EXPECT_EQ(m_janela->frmInfo1->btoStatusAtualizar->text(), "Activate");

    // Without power the printer answers nothing: no report made of blanks, the failure said.
    ASSERT_EQ(controlar("power off"), "ok");
    m_janela->frmInfo1->btoImprimirConfig->click();
    concluir();
    EXPECT_EQ(m_janela->frmInfo1->Memo1->toPlainText(), "");
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication error"});
}

TEST_F(StatusIntegracaoTest, PostCommandCheckShowsOffForAPrinterWithoutPower)
{
    m_janela->frmConfiguracao1->btoAplicarUSB->click();
    concluir();
    esperarConectado();
    m_janela->verificarStatus();
    concluir();
    EXPECT_TRUE(m_janela->Label1->isHidden()) << m_janela->Label1->text().toStdString();

    ASSERT_EQ(controlar("power off"), "ok");
    m_janela->verificarStatus();
    concluir();
    EXPECT_FALSE(m_janela->Label1->isHidden());
    EXPECT_EQ(m_janela->Label1->text(), "Off");
}

} // namespace
