// The configuration page's firmware group over the recording library and host: choosing the
// file, the two update procedures with their progress window, messages and the requests the
// page makes of the window around it.
#include "PaginasDeTeste.h"
#include "ZipBytes.h"
#include "pages/TfrmConfiguracao.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

class FirmwarePage : public PaginaDeTeste<TfrmConfiguracao>
{
protected:
    FirmwarePage()
    {
        // The staging folder goes under the test's own folder.
        m_cacheAnterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath("cache")));

        TfrmConfiguracao *p = m_pagina.get();
        p->setProgressWindow({[this] { evento("show"); },
                              [this](int v) { evento(QString("position %1").arg(v)); },
                              [this] { evento("close"); }});
        QObject::connect(p, &TfrmConfiguracao::firmwareUpdateStarted, [this] { evento("started"); });
        QObject::connect(p, &TfrmConfiguracao::firmwareUpdateFinished,
                         [this](int r) { evento(QString("finished %1").arg(r)); });
        QObject::connect(p, &TfrmConfiguracao::desconexaoPedida, [this] { evento("disconnected look"); });
        // The window answers a connect request as the main window does.
        QObject::connect(p, &TfrmConfiguracao::conexaoPedida, [this, p] {
            evento("connect");
            p->aposConexao(true);
        });
        p->rdbEthernet->setChecked(true);
    }

    ~FirmwarePage() override
    {
        if (m_cacheAnterior.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", m_cacheAnterior);
    }

    // What the page did, in order, with the library calls and boxes made so far.
    void evento(const QString &oque)
    {
        m_eventos << QString("%1 [calls %2, boxes %3, waits %4]")
                         .arg(oque)
                         .arg(m_lib.calls.size())
                         .arg(m_host.boxes.size())
                         .arg(m_host.waits.count(1000));
    }
    QStringList eventos() const
    {
        QStringList r;
        for (QString e : m_eventos)
            r << e.left(e.indexOf(" ["));
        return r;
    }

    QString arquivo(const QString &nome, const std::string &bytes)
    {
        const QString path = m_dir.filePath(nome);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }
    QString pacote()
    {
        return arquivo("fw.zip", ziptest::zipOf({ziptest::stored("version.ver", "2.0"),
                                                 ziptest::deflated("app/main.elf", std::string(5000, 'E')),
                                                 ziptest::stored("fonts/a.fnt", "font")}));
    }

    // "Carregar" with the file the chooser gives.
    void carregar(const QString &caminho)
    {
        m_host.fileAnswers << caminho;
        m_pagina->btoFirmwareClick();
    }

    int indice(const QString &nome) const { return int(m_lib.names().indexOf(nome)); }

    QTemporaryDir m_dir;
    QByteArray m_cacheAnterior;
    QStringList m_eventos;
};

} // namespace

TEST_F(FirmwarePage, CarregarOffersTheModelsFileKindAndKeepsTheChoice)
{
    TfrmConfiguracao *p = m_pagina.get();
    carregar("/firmware/pacote.zip");
    EXPECT_EQ(m_host.fileFilters, QStringList({"zip Files (*.zip)|*.zip"}));
    EXPECT_EQ(p->lblFirmware->text(), "/firmware/pacote.zip");
    EXPECT_EQ(p->firmwareFile(), "/firmware/pacote.zip");

    // Cancelled under the other model: the filter changes, the choice stays.
    p->RD_OP_RX7100->setChecked(true);
    carregar("");
    EXPECT_EQ(m_host.fileFilters.last(), "bin Files (*.bin)|*.bin");
    EXPECT_EQ(p->lblFirmware->text(), "/firmware/pacote.zip");
    EXPECT_EQ(p->firmwareFile(), "/firmware/pacote.zip");
    EXPECT_TRUE(m_lib.calls.isEmpty());
}

TEST_F(FirmwarePage, AtualizarWithoutAFileOnlyAsksForOne)
{
    m_pagina->btoAtualizarFirmClickRX7300();
    m_pagina->btoAtualizarFirmClickRX7100();
    EXPECT_EQ(m_host.boxTexts(), QStringList(2, "A firmware must be loaded before updating!"));
    EXPECT_EQ(m_host.boxes[0].type, Host::Information);
    EXPECT_TRUE(m_lib.calls.isEmpty());
    EXPECT_TRUE(m_eventos.isEmpty());
}

TEST_F(FirmwarePage, PackageUpdateOverEthernetRestartsNoticeAndReconnects)
{
    carregar(pacote());
    m_pagina->btoAtualizarFirmClickRX7300();

    EXPECT_EQ(eventos(), QStringList({"started", "show", "position 0", "position 100", "close", "connect",
                                      "finished 1"}));
    // Workers suspended and the progress window up before the first library call; the window
    // closed before the first box.
    EXPECT_TRUE(m_eventos[0].contains("[calls 0, boxes 0, waits 0]")) << m_eventos[0].toStdString();
    EXPECT_TRUE(m_eventos[4].contains("boxes 0, waits 0]")) << m_eventos[4].toStdString();
    // The restart notice comes before the 11 s of the reconnection.
    EXPECT_TRUE(m_eventos[5].contains("boxes 1, waits 11]")) << m_eventos[5].toStdString();
    EXPECT_EQ(m_host.boxTexts(), QStringList({"The printer needs to be restarted.\n"
                                              "Please, power it off and power on again in order to proceed"}));
    // The transfer, then the reconnection after 11 s, then the window's connect.
    const QStringList n = m_lib.names();
    EXPECT_EQ(m_lib.count("QuorvaneSendFile"), 2);
    EXPECT_EQ(m_lib.count("QuorvaneMountBootFile"), 1);
    EXPECT_LT(indice("QuorvaneEOT"), indice("ForceUSBPortOpen"));
    EXPECT_EQ(n.mid(n.size() - 2), QStringList({"FechaPorta", "ForceUSBPortOpen"}));
    EXPECT_EQ(m_host.waits.mid(m_host.waits.size() - 11), QList<int>(11, 1000));
    EXPECT_EQ(m_host.cursor, QList<bool>({true, false}));
    EXPECT_FALSE(m_pagina->firmwareUpdateRunning());
    EXPECT_FALSE(m_session.portaAberta);
}

TEST_F(FirmwarePage, FailedTransferShowsItsMessageAndTheDisconnectedLook)
{
    carregar(pacote());
    m_lib.script("QuorvaneSendFile", {-3});
    m_pagina->btoAtualizarFirmClickRX7300();

    EXPECT_EQ(eventos(), QStringList({"started", "show", "position 0", "close", "disconnected look", "finished -3"}));
    EXPECT_EQ(m_host.boxTexts(), QStringList({"Read error"}));
    EXPECT_EQ(m_host.boxes[0].type, Host::Error);
    EXPECT_EQ(m_lib.count("QuorvaneMountBootFile"), 0);
    EXPECT_EQ(m_lib.count("QuorvaneEOT"), 1);
    EXPECT_EQ(m_lib.count("ForceUSBPortOpen"), 0);
    EXPECT_FALSE(m_host.waits.contains(1000));
    EXPECT_FALSE(m_pagina->firmwareUpdateRunning());

    // The next update starts afresh and can succeed.
    m_eventos.clear();
    m_pagina->btoAtualizarFirmClickRX7300();
    EXPECT_EQ(eventos().last(), "finished 1");
}

TEST_F(FirmwarePage, RefusedPackageTouchesNeitherPrinterNorConnection)
{
    carregar(arquivo("evil.zip", ziptest::zipOf({ziptest::stored("/etc/evil", "x")})));
    m_session.portaAberta = true;
    m_pagina->btoAtualizarFirmClickRX7300();

    EXPECT_EQ(eventos(), QStringList({"started", "show", "position 0", "close", "finished -1"}));
    EXPECT_EQ(m_host.boxTexts(), QStringList({"Unsafe file name in the firmware package: /etc/evil"}));
    EXPECT_TRUE(m_lib.calls.isEmpty());
    EXPECT_TRUE(m_session.portaAberta);
}

TEST_F(FirmwarePage, ImageUpdateOverUsbTakesTheChosenPathWhole)
{
    // A package chosen under RX7300, then the image procedure: the path goes as it is.
    TfrmConfiguracao *p = m_pagina.get();
    const QString zip = pacote();
    carregar(zip);
    p->rdbUsb->setChecked(true);
    p->RD_OP_RX7100->setChecked(true);
    m_pagina->btoAtualizarFirmClickRX7100();

    ASSERT_EQ(m_lib.count("AtualizaFirmware2"), 1);
    EXPECT_EQ(m_lib.calls[indice("AtualizaFirmware2")].bytes, QFile::encodeName(zip));
    EXPECT_EQ(m_lib.count("QuorvaneInitFilesTransmit"), 0);
    EXPECT_EQ(m_lib.count("QuorvaneEOT"), 0);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(m_host.waits.last(), 1000);
    EXPECT_EQ(m_host.waits.count(1000), 1);
    EXPECT_EQ(eventos(), QStringList({"started", "show", "position 0", "position 100", "close", "connect",
                                      "finished 1"}));
}
