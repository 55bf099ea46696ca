// The progress window: ticks of 2, closing at 100, the main window disabled while shown.
#include "app/TFormAnimacao.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Janelas
{
    QWidget principal;
    TFormAnimacao animacao{&principal};

    Janelas() { principal.show(); }
};

TEST(ProgressoTest, ClosesItselfAfterFiftyTicksAndEnablesTheMainWindow)
{
    Janelas j;
    TFormAnimacao &a = j.animacao;
    EXPECT_EQ(a.TimerProgress->interval(), 1);
    EXPECT_EQ(a.Label12->text(), "Aguarde..");

    a.show();
    EXPECT_FALSE(j.principal.isEnabled());
    EXPECT_TRUE(a.isEnabled());
    EXPECT_TRUE(a.TimerProgress->isActive());
    EXPECT_EQ(a.Label12->text(), "Wait...");

    for (int tick = 1; tick < 50; ++tick) {
        a.TimerProgressTimer();
        ASSERT_TRUE(a.isVisible()) << tick;
        ASSERT_EQ(a.rbProgress->value(), 2 * tick);
    }
    a.TimerProgressTimer();
    EXPECT_FALSE(a.isVisible());
    EXPECT_FALSE(a.TimerProgress->isActive());
    EXPECT_TRUE(j.principal.isEnabled());
    EXPECT_EQ(a.rbProgress->value(), 0);
}

TEST(ProgressoTest, CallersDriveThePositionAndTheInterval)
{
    Janelas j;
    TFormAnimacao &a = j.animacao;
    a.definirIntervalo(340);
    EXPECT_EQ(a.intervalo(), 340);

    a.show();
    a.ProgressPosicao(40);
    EXPECT_EQ(a.rbProgress->value(), 40);
    a.TimerProgressTimer();
    EXPECT_EQ(a.rbProgress->value(), 42);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(j.principal.isEnabled());
    a.ProgressPosicao(100);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(j.principal.isEnabled());

    // Closed by its caller before the end: the bar starts again from 0 next time.
    a.show();
    a.ProgressPosicao(60);
    a.close();
    EXPECT_TRUE(j.principal.isEnabled());
    EXPECT_EQ(a.rbProgress->value(), 0);
}

TEST(ProgressoTest, ModalShowReturnsWhenTheWindowCloses)
{
    Janelas j;
    TFormAnimacao &a = j.animacao;
    bool desabilitada = false;
    // A caller that drives the bar from outside: the modal show returns once it reaches 100.
    a.definirIntervalo(60000);
    QTimer::singleShot(0, &a, [&] {
        desabilitada = !j.principal.isEnabled();
        a.ProgressPosicao(100);
    });
    a.mostrarModal();
    EXPECT_TRUE(desabilitada);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(j.principal.isEnabled());
}

} // namespace
