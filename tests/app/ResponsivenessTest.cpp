// The window over a printer thread whose library is slow: it keeps turning, takes no input on
// its pages while an operator's job runs, never waits for monitoring, closes the port only
// after the job in flight, and shows a job's outcome on its page even after a page switch.
#include "JanelaDeTeste.h"

#include "core/Monitor.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmInfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

class ResponsivenessTest : public JanelaDeTeste
{
protected:
    // A window on a real printer thread, connected to an RX7300, with every later library
    // call taking `atrasoMs`.
    void conectar(int atrasoMs)
    {
        m_modo = PrinterThread::Mode::Threaded;
        criar();
        ASSERT_TRUE(concluir());
        m_lib.scriptReply("GetProductCode", "RX-7300 TH");
        janela().frmConfiguracao1->btoAplicarUSB->click();
        ASSERT_TRUE(concluir());
        ASSERT_TRUE(m_session->portaAberta);
        limpar();
        m_lib.callDelayMs = atrasoMs;
    }

    void TearDown() override
    {
        m_lib.callDelayMs = 0;
        EXPECT_EQ(m_lib.overlaps, 0);
        EXPECT_EQ(m_lib.callsOnWindowThread, 0);
        JanelaDeTeste::TearDown();
    }

    // How long an event posted now waits before the window's thread handles it.
    qint64 atrasoDeUmEvento()
    {
        QElapsedTimer relogio;
        relogio.start();
        bool tratado = false;
        QTimer::singleShot(0, [&tratado] { tratado = true; });
        QDeadlineTimer prazo(5000);
        while (!tratado && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return tratado ? relogio.elapsed() : 5000;
    }
};

TEST_F(ResponsivenessTest, OperatorJobKeepsTheWindowTurningAndTakesNoInput)
{
    conectar(1000);
    janela().btoTabImpressao->click();
    TfrmImpressao *p = janela().frmImpressao1;
    p->btoFeed->click();
    EXPECT_TRUE(m_session->printer().isBusy());
    EXPECT_LT(atrasoDeUmEvento(), 500);
    // A person's click on another button meanwhile does not reach it.
    QTest::mouseClick(p->btoCortaTotal, Qt::LeftButton);
    ASSERT_TRUE(concluir());
    EXPECT_FALSE(m_session->printer().isBusy());
    EXPECT_EQ(m_lib.count("AcionaGuilhotina"), 0);
    EXPECT_EQ(m_lib.names().first(), "TempCommandSet"); // the feed
    EXPECT_EQ(m_host.cursor.last(), false);
    // Once the job has ended, the same click goes through.
    m_lib.callDelayMs = 0;
    QTest::mouseClick(p->btoCortaTotal, Qt::LeftButton);
    ASSERT_TRUE(concluir());
    EXPECT_EQ(m_lib.count("AcionaGuilhotina"), 1);
}

TEST_F(ResponsivenessTest, MonitoringASlowPrinterNeverBlocksTheWindow)
{
    conectar(1000);
    janela().btoTabInfo->click(); // monitoring on
    ASSERT_TRUE(janela().ThreadStatus2->isRunning());
    // For 2.5 s, a 10 ms timer keeps ticking.
    qint64 maiorIntervalo = 0;
    QElapsedTimer relogio, total;
    relogio.start();
    total.start();
    QTimer tique;
    QObject::connect(&tique, &QTimer::timeout, [&] {
        maiorIntervalo = qMax(maiorIntervalo, relogio.restart());
    });
    tique.start(10);
    while (total.elapsed() < 2500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    tique.stop();
    // Well under one library call: the window never waited for a reading.
    EXPECT_LT(maiorIntervalo, 500);
    EXPECT_FALSE(m_session->printer().isBusy());
    // Readings never pile up: one at a time, each a second or more.
    EXPECT_LE(m_lib.count("LeituraStatusEstendido"), 3);
    EXPECT_GE(m_lib.count("LeituraStatusEstendido"), 1);
    janela().btoTabConfiguracao->click();
    ASSERT_TRUE(concluir());
}

TEST_F(ResponsivenessTest, ClosingWithAJobInFlightClosesThePortAfterIt)
{
    conectar(500);
    janela().btoTabImpressao->click();
    janela().frmImpressao1->btoFeed->click();
    janela().close();
    // The window waits for the job before it goes.
    EXPECT_TRUE(janela().isVisible());
    ASSERT_TRUE(concluir());
    QDeadlineTimer prazo(2000);
    while (janela().isVisible() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(janela().isVisible());
    const QStringList nomes = m_lib.names();
    ASSERT_FALSE(nomes.isEmpty());
    EXPECT_EQ(nomes.first(), "TempCommandSet"); // the feed, to its end
    EXPECT_EQ(nomes.last(), "FechaPorta");
    EXPECT_EQ(nomes.count("FechaPorta"), 1);
}

TEST_F(ResponsivenessTest, OutcomeReachesItsPageAfterAPageSwitch)
{
    conectar(300);
    janela().btoTabInfo->click();
    janela().btoTabConfiguracao->click(); // monitoring off again
    ASSERT_TRUE(concluir());
    janela().btoTabInfo->click();
    m_lib.scriptReply("ComandoRX", QByteArray(34, '\x01'));
    janela().frmInfo1->btoImprimirConfig->click();
    janela().btoTabConfiguracao->click();
    ASSERT_TRUE(concluir());
    EXPECT_FALSE(janela().frmInfo1->Memo1->toPlainText().isEmpty());
}

} // namespace
