// The main window hands the text page and the print and cut settings their buttons.
#include "JanelaDeTeste.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ImpressaoJanelaTest = JanelaDeTeste;

TEST_F(ImpressaoJanelaTest, TextPageButtonsReachThePage)
{
    criar();
    janela().frmConfiguracao1->btoAplicarUSB->click();
    janela().btoTabImpressao->click();
    limpar();

    ctl<QPlainTextEdit>("memTexto")->setPlainText(QString::fromUtf8("Olá"));
    auto *imprimir = ctl<QPushButton>("btoImprimirTexto");
    ASSERT_TRUE(imprimir->isEnabled());
    imprimir->click();
    EXPECT_TRUE(sequencia().contains("ComandoTX 4F 6C C3 A1 0A")) << sequencia().join(" | ").toStdString();

    // File mode with no name: nothing to print until a file is chosen.
    ctl<QCheckBox>("cbPrintFile")->click();
    EXPECT_FALSE(imprimir->isEnabled());
    m_host.fileAnswers = {QString::fromUtf8("/tmp/cupão.txt")};
    ctl<QPushButton>("btTextFile")->click();
    EXPECT_EQ(m_host.fileFilters, QStringList{"(*.txt)|*.txt|(*.*)|*.*"});
    ASSERT_TRUE(imprimir->isEnabled());
    limpar();
    imprimir->click();
    // The library gets the file system's own bytes of the chosen path.
    ASSERT_EQ(m_lib.names(), QStringList{"PrintFile"});
    EXPECT_EQ(m_lib.calls[0].bytes, QString::fromUtf8("/tmp/cupão.txt").toUtf8());

    // The cuts follow the interface chosen on the configuration page.
    janela().frmConfiguracao1->rdbParalela->setChecked(true);
    limpar();
    // (The bitmap page has buttons of the same names.)
    TfrmImpressao *p = janela().frmImpressao1;
    p->btoCortaParcial->click();
    p->btoCortaTotal->click();
    EXPECT_EQ(m_host.waits.count(400), 1);
    EXPECT_EQ(m_lib.count("AcionaGuilhotina"), 2);
    p->btoFeed->click();
    EXPECT_TRUE(sequencia().contains("ComandoTX 1B 41 FF"));
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
}

TEST_F(ImpressaoJanelaTest, PrintAndCutSettingsButtonsReachThePage)
{
    criar();
    janela().frmConfiguracao1->btoAplicarUSB->click();
    limpar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->cmbQualidade->setCurrentIndex(3);
    c->btoAplicarImpressao->click();
    EXPECT_EQ(sequencia().mid(0, 1), QStringList{"ComandoTX 1D F9 2B 33"});

    limpar();
    c->EdtAjusteCorte->setText("5");
    c->btoAplicarAjusteCorte->click();
    EXPECT_EQ(sequencia(), QStringList{"ComandoTX 1D F9 23 05"});
    EXPECT_EQ(c->btoAplicarAjusteCorte->text(), "Test");
}

} // namespace
