// The firmware update from the configuration page, through the real printer library, into
// the virtual printer: a package made here is installed and the window reconnects; a
// transfer broken half-way leaves the old firmware and a disconnected window.
#include "IntegracaoFixture.h"
#include "ZipBytes.h"
#include "app/TFormAnimacao.h"

#include <QProgressBar>
#include <QRadioButton>

namespace {

struct Leitura
{
    int valor;
    bool janelaVisivel;
    bool principalHabilitada;
};

class FirmwareIntegracao : public IntegracaoTest
{
protected:
    void SetUp() override
    {
        IntegracaoTest::SetUp();
        if (HasFatalFailure())
            return;
        m_cacheAnterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_pasta.filePath("cache")));
        m_animacao = std::make_unique<TFormAnimacao>(m_janela.get());
        m_janela->connectProgressWindow(m_animacao.get());
        QObject::connect(m_animacao->rbProgress, &QProgressBar::valueChanged, [this](int v) {
            m_leituras.append({v, m_animacao->isVisible(), m_janela->isEnabled()});
        });

        m_janela->frmConfiguracao1->btoAplicarUSB->click();
        concluir();
        esperarConectado();
        m_host.clear();
    }

    void TearDown() override
    {
        m_animacao.reset();
        if (m_cacheAnterior.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_cacheAnterior);
        IntegracaoTest::TearDown();
    }

    QString pacote(const std::string &elf, const std::string &fonte)
    {
        const std::string bytes = ziptest::zipOf({ziptest::stored("version.ver", "2.05"),
                                                  ziptest::deflated("app/main.elf", elf),
                                                  ziptest::deflated("fonts/a.fnt", fonte)});
        const QString caminho = m_pasta.filePath("pacote.zip");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return caminho;
    }

    void atualizar(const QString &caminho)
    {
        TfrmConfiguracao *c = m_janela->frmConfiguracao1;
        m_host.fileAnswers << caminho;
        c->btoFirmware->click();
        EXPECT_TRUE(c->RD_OP_RX7300->isChecked());
        c->btoAtualizarFirm->click();
        concluir();
    }

    static std::string padrao(std::size_t n, unsigned semente)
    {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            s[i] = char((i * 131 + semente * 7 + (i >> 9)) & 0xFF);
        return s;
    }

    QByteArray m_cacheAnterior;
    std::unique_ptr<TFormAnimacao> m_animacao;
    QList<Leitura> m_leituras;
};

TEST_F(FirmwareIntegracao, PackageFromThePageIsInstalledAndTheWindowReconnects)
{
    ASSERT_EQ(controlar("firmware"), "ok version=1.00 files=0 bytes=0 boot=- resends=0");
    // Slow answers, so the window reads the progress a few times while the transfer runs.
    ASSERT_EQ(controlar("firmware slow-ack 150"), "ok");
    const std::string elf = "\x7F" "ELF" + padrao(250000, 1) + "FWVERSION=2.05 " + padrao(2000, 2);
    const std::string fonte = padrao(90000, 3);
    atualizar(pacote(elf, fonte));

    EXPECT_EQ(controlar("firmware"), QString("ok version=2.05 files=2 bytes=%1 boot=flash/tmp/main.elf resends=0")
                                         .arg(elf.size() + fonte.size()));
    // Reconnected with the model detected afresh, no box on the way (USB: no restart notice).
    esperarConectado();
    EXPECT_EQ(m_janela->resultadoFirmware, 1);

    // The bar showed the real progress, up to 100, with the main window held the whole time;
    // the window went away only at the end.
    ASSERT_FALSE(m_leituras.isEmpty());
    int anterior = 0;
    bool chegou = false;
    for (const Leitura &l : m_leituras) {
        if (!l.janelaVisivel)
            continue; // the reset to 0 on closing
        EXPECT_GE(l.valor, anterior);
        EXPECT_FALSE(l.principalHabilitada) << "at " << l.valor;
        anterior = l.valor;
        chegou = chegou || l.valor == 100;
    }
    EXPECT_TRUE(chegou);
    // Readings between 0 and 100: the bar moved while the transfer ran.
    EXPECT_GE(std::count_if(m_leituras.begin(), m_leituras.end(),
                            [](const Leitura &l) { return l.janelaVisivel && l.valor > 0 && l.valor < 100; }),
              2);

    EXPECT_FALSE(m_animacao->isVisible());
    EXPECT_TRUE(m_janela->isEnabled());
}

TEST_F(FirmwareIntegracao, TransferBrokenHalfWayKeepsTheOldFirmwareAndLeavesTheWindowDisconnected)
{
    ASSERT_EQ(controlar("firmware drop-after 4"), "ok");
    const std::string elf = "\x7F" "ELF" + padrao(300000, 4) + "FWVERSION=9.99 ";
    atualizar(pacote(elf, padrao(1000, 5)));

    EXPECT_EQ(m_host.boxTexts(), QStringList({"Communication error"}));
    EXPECT_EQ(m_janela->resultadoFirmware, 0);
    EXPECT_FALSE(m_session->portaAberta);
    EXPECT_FALSE(m_janela->btoTabImpressao->isEnabled());
    EXPECT_TRUE(m_janela->LB_PrinterID->isHidden());
    EXPECT_FALSE(m_animacao->isVisible());
    EXPECT_TRUE(m_janela->isEnabled());

    EXPECT_EQ(controlar("firmware"), "ok version=1.00 files=0 bytes=0 boot=- resends=0");
}

} // namespace
