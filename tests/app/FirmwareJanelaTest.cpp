// The firmware group inside the main window: Atualizar runs the procedure of the checked
// model, the polling workers stay stopped, and the window keeps the result and shows the
// connection's state afterwards.
#include "JanelaDeTeste.h"
#include "ZipBytes.h"
#include "core/Monitor.h"
#include "pages/TfrmConfiguracao.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

class FirmwareJanela : public JanelaDeTeste
{
protected:
    void SetUp() override
    {
        JanelaDeTeste::SetUp();
        m_cacheAnterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_pasta.filePath("cache")));
        criar();
    }
    void TearDown() override
    {
        JanelaDeTeste::TearDown();
        if (m_cacheAnterior.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_cacheAnterior);
    }

    QByteArray m_cacheAnterior;
};

TEST_F(FirmwareJanela, AtualizarRunsTheCheckedModelsProcedureWithTheWorkersStopped)
{
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    const std::string zip = ziptest::zipOf({ziptest::stored("version.ver", "2"), ziptest::stored("main.elf", "ELF")});
    escreverArquivo("fw.zip", QByteArray::fromStdString(zip));
    m_host.fileAnswers << m_pasta.filePath("fw.zip");
    c->btoFirmware->click();

    janela().ThreadStatus2->resume();
    janela().ThreadStatusGaveta->resume();
    c->RD_OP_RX7300->setChecked(true);
    c->btoAtualizarFirm->click();

    EXPECT_FALSE(janela().ThreadStatus2->isRunning());
    EXPECT_FALSE(janela().ThreadStatusGaveta->isRunning());
    EXPECT_EQ(m_lib.count("QuorvaneMountBootFile"), 1);
    EXPECT_EQ(m_lib.count("AtualizaFirmware2"), 0);
    EXPECT_EQ(janela().resultadoFirmware, 1);
    // The window's own connect follows the reconnection's steps and finds the printer.
    const QStringList n = m_lib.names();
    EXPECT_GT(n.lastIndexOf("IniciaPorta"), n.indexOf("ForceUSBPortOpen"));
    EXPECT_TRUE(janela().btoTabImpressao->isEnabled());
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();

    // The image procedure when RD_OP_RX7100 is checked; its failure leaves the window
    // disconnected with the message.
    limpar();
    m_lib.script("AtualizaFirmware2", {-2});
    c->RD_OP_RX7100->setChecked(true);
    c->btoAtualizarFirm->click();
    EXPECT_EQ(m_lib.count("AtualizaFirmware2"), 1);
    EXPECT_EQ(m_lib.count("QuorvaneInitFilesTransmit"), 0);
    EXPECT_EQ(janela().resultadoFirmware, -2);
    EXPECT_EQ(m_host.boxTexts(), QStringList({"File not found"}));
    EXPECT_FALSE(janela().btoTabImpressao->isEnabled());
    EXPECT_TRUE(janela().btoTabConfiguracao->isEnabled());
}

} // namespace
