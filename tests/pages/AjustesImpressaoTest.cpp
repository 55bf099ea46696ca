// The configuration page's print group and partial-cut adjustment: what each Apply sends,
// the boxes, the status check, and the Apply/Test button.
#include "PaginasDeTeste.h"
#include "pages/TfrmConfiguracao.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The recorded entry the page adds when it asks for a status check.
const QString kStatus = QStringLiteral("verificarStatus()");
// The whole body of the partial-cut test, recorded as one send.
const QString kCorpoTeste = tx("1B 6D 1B 56 1B 40 1B 6D 1B 0F 1B 56 1B 40 1B 77");

using AjustesTest = PaginaDeTeste<TfrmConfiguracao>;

// The quality and priority indexes go out as ASCII digits: index 3 becomes 0x33 and index 1
// becomes 0x31. The width index goes out as a raw byte: index 2 becomes 0x02. A width index of -1
// sends no width command at all.
TEST_F(AjustesTest, PrintApplySendsThreeIndependentCommandsThenChecksTheStatus)
{
    struct Caso
    {
        const char *nome;
        int intensidade, largura, prioridade;
        // Results for successive ComandoTX calls. Calls beyond the list get the library default,
        // which the empty lists show to be success.
        QList<int> envios;
        QStringList esperado;
        QStringList caixas;
    };
    const Caso casos[] = {
        {"High, 80/72, quality", 3, 2, 1, {},
         {tx("1D F9 2B 33"), tx("1D F9 21 02"), tx("1D F9 2D 31"), kStatus}, {}},
        {"no width chosen: no width command, no box", 2, -1, 0, {},
         {tx("1D F9 2B 32"), tx("1D F9 2D 30"), kStatus}, {}},
        {"every send refused: three boxes, the status check all the same", 0, 6, 1, {0, 0, 0},
         {tx("1D F9 2B 30"), tx("1D F9 21 06"), tx("1D F9 2D 31"), kStatus},
         {"Impossible to set the intensity\n" + kPossiveisCausas, "Impossible to set the width\n" + kPossiveisCausas,
          "Impossible to set the priority\n" + kPossiveisCausas}},
        {"width refused: priority still goes", 4, 0, 0, {1, 0},
         {tx("1D F9 2B 34"), tx("1D F9 21 00"), tx("1D F9 2D 30"), kStatus},
         {"Impossible to set the width\n" + kPossiveisCausas}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // Model detection fills the width list (seven items on the RX7300).
        ctl<QComboBox>("cmbLargura")->addItems(
            {"58 / 48", "76 / 72", "80 / 72", "80 / 76", "82.5 / 72", "82.5 / 76", "82.5 / 80"});
        ctl<QComboBox>("cmbQualidade")->setCurrentIndex(c.intensidade);
        ctl<QComboBox>("cmbLargura")->setCurrentIndex(c.largura);
        ctl<QComboBox>("cmbPrioridade")->setCurrentIndex(c.prioridade);
        m_lib.script("ComandoTX", c.envios);
        m_pagina->btoAplicarImpressaoClick();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        // Each error box is paired with one 100 ms wait, so a run with no refusals waits not at
        // all.
        EXPECT_EQ(m_host.waits, QList<int>(c.caixas.size(), 100));
        for (const Host::Box &b : m_host.boxes) {
            EXPECT_EQ(b.type, Host::Error);
            EXPECT_EQ(b.caption, "Error");
            EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        }
    }
}

TEST_F(AjustesTest, CutAdjustAppliesThenOffersTheTestUntilTheValueChanges)
{
    auto *valor = ctl<QLineEdit>("EdtAjusteCorte");
    auto *botao = ctl<QPushButton>("btoAplicarAjusteCorte");
    // The button's "tag" property records the mode: 0 shows "Apply" and sends the timing, 1 shows
    // "Test" and runs the cut test.
    auto modo = [&] { return std::pair{botao->property("tag").toInt(), botao->text()}; };

    valor->setText("100");
    EXPECT_EQ(modo(), (std::pair{0, QStringLiteral("Apply")}));
    m_pagina->btoAplicarAjusteCorteClick();
    // 100 is sent as the single byte 0x64.
    EXPECT_EQ(chamadas(), QStringList{tx("1D F9 23 64")});
    EXPECT_EQ(modo(), (std::pair{1, QStringLiteral("Test")}));
    EXPECT_TRUE(m_host.waits.isEmpty());

    // Test, and again Test: the test runs each time; its start and end results do not count.
    m_lib.clear();
    // Each test makes three sends (start, body, end), so six results cover two runs. Only the two
    // body results, 1 and then 0, can raise a box.
    m_lib.script("ComandoTX", {0, 1, 0, 0, 0, 0});
    m_pagina->btoAplicarAjusteCorteClick();
    m_pagina->btoAplicarAjusteCorteClick();
    const QStringList teste = {tx("1D F9 20 00"), kCorpoTeste, tx("1D F9 1F 31")};
    EXPECT_EQ(chamadas(), teste + teste);
    // Two 100 ms waits per test run, whatever the results.
    EXPECT_EQ(m_host.waits, (QList<int>{100, 100, 100, 100}));
    // Only the refused body of the second test is reported.
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication Error"});
    EXPECT_EQ(modo(), (std::pair{1, QStringLiteral("Test")}));

    // Any change of the value returns to Apply.
    valor->setText("10");
    EXPECT_EQ(modo(), (std::pair{0, QStringLiteral("Apply")}));
}

TEST_F(AjustesTest, CutAdjustRefusesValuesOutsideTheRange)
{
    // The page is shown and made active so the focus checks below can be observed. Focus is first
    // put on the button so that hasFocus() proves the page moved it back to the edit.
    m_pagina->show();
    QApplication::setActiveWindow(m_pagina.get());
    auto *valor = ctl<QLineEdit>("EdtAjusteCorte");
    auto *botao = ctl<QPushButton>("btoAplicarAjusteCorte");
    // 101 and -1 are just outside 0..100. 999 is far outside the range.
    for (const char *texto : {"101", "-1", "999"}) {
        SCOPED_TRACE(texto);
        m_host.clear();
        m_lib.clear();
        botao->setFocus();
        valor->setText(texto);
        m_pagina->btoAplicarAjusteCorteClick();
        EXPECT_TRUE(m_lib.calls.isEmpty());
        ASSERT_EQ(m_host.boxes.size(), 1);
        EXPECT_EQ(m_host.boxes[0].text, "The value must be between 0 and 100");
        // The translated message box: its own caption and font.
        EXPECT_EQ(m_host.boxes[0].type, Host::Error);
        EXPECT_EQ(m_host.boxes[0].caption, "Error");
        EXPECT_EQ(m_host.boxes[0].fontFamily, "MS Sans Serif");
        // The refused value is cleared and the mode stays at Apply.
        EXPECT_TRUE(valor->text().isEmpty());
        EXPECT_TRUE(valor->hasFocus());
        EXPECT_EQ(botao->property("tag").toInt(), 0);
    }
    // 0 is the lower bound and is accepted, giving byte 0x00.
    valor->setText("0");
    m_pagina->btoAplicarAjusteCorteClick();
    EXPECT_EQ(chamadas(), QStringList{tx("1D F9 23 00")});
}

TEST_F(AjustesTest, ARefusedTimingStaysOnApply)
{
    ctl<QLineEdit>("EdtAjusteCorte")->setText("5");
    // The single timing send is refused, so the button never switches to Test.
    m_lib.script("ComandoTX", {0});
    m_pagina->btoAplicarAjusteCorteClick();
    EXPECT_EQ(chamadas(), QStringList{tx("1D F9 23 05")});
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication Error"});
    EXPECT_EQ(ctl<QPushButton>("btoAplicarAjusteCorte")->property("tag").toInt(), 0);
    EXPECT_EQ(ctl<QPushButton>("btoAplicarAjusteCorte")->text(), "Apply");
}

// Text that is not a whole number is reported by the conversion, with the program caption rather
// than the "Error" caption of the range check. The text is left in place.
TEST_F(AjustesTest, CutAdjustTextThatIsNoWholeNumberShowsTheConversionErrorAndSendsNothing)
{
    auto *valor = ctl<QLineEdit>("EdtAjusteCorte");
    auto *botao = ctl<QPushButton>("btoAplicarAjusteCorte");
    for (const char *texto : {"abc", "", "5x", "1.5"}) {
        SCOPED_TRACE(texto);
        m_host.clear();
        valor->setText(texto);
        m_pagina->btoAplicarAjusteCorteClick();
        EXPECT_TRUE(m_lib.calls.isEmpty());
        ASSERT_EQ(m_host.boxes.size(), 1);
        EXPECT_EQ(m_host.boxes[0].text, QStringLiteral("'%1' is not a valid integer value").arg(texto));
        EXPECT_EQ(m_host.boxes[0].type, Host::Error);
        EXPECT_EQ(m_host.boxes[0].caption, "Varnholt Printers");
        EXPECT_EQ(valor->text(), texto); // the text stays for correcting
        EXPECT_EQ(botao->property("tag").toInt(), 0);
    }
    // The page stays usable.
    valor->setText("20");
    m_pagina->btoAplicarAjusteCorteClick();
    // "20" is sent as 0x14, and the mode then moves on to Test.
    EXPECT_EQ(chamadas(), QStringList{tx("1D F9 23 14")});
    EXPECT_EQ(botao->property("tag").toInt(), 1);
}

} // namespace
