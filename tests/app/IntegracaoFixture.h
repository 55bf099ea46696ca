#pragma once

// The utility against the virtual printer, through the real printer library: the printer
// runs as its own process on a free loopback port and on a pseudo-terminal, named to the
// library as the "usb" and "com.9" ports, and writes each cut of paper as a picture into
// the test's folder; the main window runs over it with the recording host.
#include "ConfiguracaoLimpa.h"
#include "LanguageTable.h"
#include "app/LibraryPrinter.h"
#include "QtImpressao.h"
#include "EsperaImpressora.h"
#include "RecordingHost.h"
#include "core/Session.h"
#include "pages/TfrmConfiguracao.h"
#include "app/TformPrincipal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

class IntegracaoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_impressora.setProcessEnvironment(env);
        m_impressora.setProcessChannelMode(QProcess::SeparateChannels);
        m_impressora.start(QStringLiteral(VARNHOLT_VIRTUAL_PRINTER),
                           {"--tcp", "127.0.0.1:0", "--pty", "--model", "RX-7300", "--out",
                            m_pasta.filePath("papel")});
        ASSERT_TRUE(m_impressora.waitForStarted(5000));

        QString tcp, pty;
        QByteArray saida;
        while (!saida.contains("\nready ") && !saida.startsWith("ready ")) {
            ASSERT_TRUE(m_impressora.waitForReadyRead(10000)) << "virtual printer did not start: "
                                                               << m_impressora.readAllStandardError().toStdString();
            saida += m_impressora.readAllStandardOutput();
        }
        for (const QString &linha : QString::fromLocal8Bit(saida).split(u'\n')) {
            if (linha.startsWith("listening tcp "))
                tcp = linha.mid(14).trimmed();
            else if (linha.startsWith("listening pty "))
                pty = linha.mid(14).trimmed();
        }
        ASSERT_TRUE(tcp.startsWith("127.0.0.1:")) << saida.toStdString();
        ASSERT_FALSE(pty.isEmpty()) << saida.toStdString();

        const QString config = m_pasta.filePath("printers.conf");
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("usb = %1\ncom.9 = %2\n").arg(tcp, pty).toLocal8Bit());
        f.close();
        qputenv("VARNHOLT_PRINTERS_CONFIG", config.toLocal8Bit());

        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_pasta.path());
        LanguageTable::instance().reset();
        // Every test starts as a first run: no remembered settings.
        limparConfiguracoes();
        m_chamadasNaJanela = LibraryPrinter::callsOnWindowThread();
        m_session = std::make_unique<Session>(m_lib, m_host);
        m_janela = std::make_unique<TformPrincipal>(*m_session);
        m_janela->show();
        concluir();
        m_host.clear();
    }

    // Turns the event loop until every job posted so far has run on the printer thread and
    // shown its outcome (at most 20 s).
    void concluir()
    {
        EXPECT_TRUE(esperarImpressora(m_session->printer())) << "jobs still pending after 20 s";
    }

    void TearDown() override
    {
        m_janela.reset();
        m_session.reset();
        // Every library call of the window went through the printer thread.
        EXPECT_EQ(LibraryPrinter::callsOnWindowThread(), m_chamadasNaJanela);
        m_lib.FechaPorta();
        qunsetenv("VARNHOLT_PRINTERS_CONFIG");
        QDir::setCurrent(m_anterior);
        m_impressora.terminate();
        if (!m_impressora.waitForFinished(5000))
            m_impressora.kill();
    }

    void esperarConectado()
    {
        TformPrincipal &w = *m_janela;
        EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
        EXPECT_TRUE(m_session->portaAberta);
        for (QPushButton *aba : {static_cast<QPushButton *>(w.btoTabImpressao), static_cast<QPushButton *>(w.btoBitmap),
                                 static_cast<QPushButton *>(w.btoTabCodigoBarra),
                                 static_cast<QPushButton *>(w.btoTabConfiguracao),
                                 static_cast<QPushButton *>(w.btoTabInfo), static_cast<QPushButton *>(w.btoTabOutros)})
            EXPECT_TRUE(aba->isEnabled()) << aba->objectName().toStdString();
        EXPECT_FALSE(w.LB_PrinterID->isHidden());
        EXPECT_EQ(w.LB_PrinterID->text(), "RX7300");
        EXPECT_EQ(m_session->modeloImpressora, 6);
        EXPECT_EQ(w.frmConfiguracao1->cmbLargura->count(), 7);
        EXPECT_FALSE(w.frmConfiguracao1->GroupPrinting->isHidden());
    }

    // Sends one control line to the virtual printer ("cover open", ...) and returns its
    // answer line ("ok ..." or "error ..."), or an empty text when none came in 5 s.
    QString controlar(const QString &linha)
    {
        m_impressora.write((linha + u'\n').toLocal8Bit());
        QDeadlineTimer prazo(5000);
        while (!prazo.hasExpired()) {
            while (m_impressora.canReadLine()) {
                const QString resposta = lerLinha();
                if (resposta.startsWith("ok") || resposta.startsWith("error"))
                    return resposta;
            }
            m_impressora.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
        }
        return QString();
    }

    // The picture of the next piece of paper the printer cut (its path), or an empty text
    // when none came within ten seconds.
    QString esperarPapel()
    {
        QDeadlineTimer prazo(10000);
        for (;;) {
            while (m_papeis.isEmpty() && m_impressora.canReadLine())
                lerLinha();
            if (!m_papeis.isEmpty())
                return m_papeis.takeFirst();
            if (prazo.hasExpired() || !m_impressora.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
                return QString();
        }
    }

    // One line of the printer's standard output; the pictures it names are kept for
    // esperarPapel.
    QString lerLinha()
    {
        const QString linha = QString::fromLocal8Bit(m_impressora.readLine()).trimmed();
        if (linha.startsWith("rendered "))
            m_papeis << linha.mid(9).trimmed();
        return linha;
    }

    QTemporaryDir m_pasta;
    QString m_anterior;
    QProcess m_impressora;
    QStringList m_papeis; // pictures written and not yet waited for
    LibraryPrinter m_lib;
    int m_chamadasNaJanela = 0; // calls the library saw on the window's thread before the test
    RecordingHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TformPrincipal> m_janela;
};
