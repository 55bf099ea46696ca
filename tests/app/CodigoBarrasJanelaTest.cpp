// The main window hands the barcode page its list and print button: the operator's choice
// writes the sample data (a change made by code does not), and a print is followed by the
// window's status check.
#include "JanelaDeTeste.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using CodigoBarrasJanelaTest = JanelaDeTeste;

TEST_F(CodigoBarrasJanelaTest, OperatorChoiceWritesTheSampleAndPrintingChecksTheStatus)
{
    criar();
    janela().frmConfiguracao1->btoAplicarUSB->click();
    janela().btoTabCodigoBarra->click();
    limpar();
    TfrmCodigoBarras *p = janela().frmCodigoBarras1;

    // A change made by code (the settings store restoring the list) keeps the data.
    p->Edit1->setText("4006381333931");
    p->ComboBox1->setCurrentIndex(1);
    EXPECT_EQ(p->Edit1->text(), "4006381333931");

    // The operator moves to the next item with the keyboard: its sample comes in.
    p->ComboBox1->setFocus();
    QTest::keyClick(p->ComboBox1, Qt::Key_Down);
    ASSERT_EQ(p->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(p->Edit1->text(), "ABC-123");

    p->btoImprimirBarra->click();
    const QStringList s = sequencia();
    ASSERT_GE(s.size(), 4) << s.join(" | ").toStdString();
    EXPECT_EQ(s.mid(0, 4), (QStringList{"TempCommandSet(0)", "ConfiguraCodigoBarras(162, 1, 2, 1, 0)",
                                        "ImprimeCodigoBarrasCODE39(ABC-123)", "TempCommandRestore()"}));
    // Then the window's status check reads the printer's state.
    EXPECT_TRUE(s.mid(4).contains("LeituraStatusEstendido()")) << s.join(" | ").toStdString();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
}

} // namespace
