#pragma once

#include "ConfiguracaoLimpa.h"
#include "LanguageTable.h"
#include "QtImpressao.h"
#include "EsperaImpressora.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"
#include "core/Session.h"
#include "app/TformPrincipal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

// A main window over the recording library and host, in an empty working folder of its own
// (the branding pictures copied in unless a test wants them missing).
class JanelaDeTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_pasta.path());
        limpar();
        // Every test starts as a first run: no remembered settings.
        limparConfiguracoes();
    }

    void TearDown() override
    {
        fechar();
        QDir::setCurrent(m_anterior);
        LanguageTable::instance().reset();
    }

    // A fresh window, shown, with the start-up calls and boxes forgotten.
    void criar(bool comMarca = true)
    {
        fechar();
        limpar();
        criarSemLimpar(comMarca);
        limpar();
    }

    // A fresh window, shown, keeping what start-up did (and what the test scripted before).
    void criarSemLimpar(bool comMarca = true)
    {
        fechar();
        if (comMarca) {
            copiarAsset("varnholtrx5500.jpg");
            copiarAsset("varnholt.ico");
        }
        LanguageTable::instance().reset();
        m_lib.setDefault("FoundSerialVirtual", 0);
        m_session = std::make_unique<Session>(m_lib, m_host, m_modo);
        m_janela = std::make_unique<TformPrincipal>(*m_session);
        m_janela->show();
        // On a real printer thread the start-up jobs end before the test touches the doubles.
        if (m_modo == PrinterThread::Mode::Threaded)
            concluir();
    }

    // Turns the event loop until every posted job has shown its outcome (at most 20 s).
    bool concluir() { return esperarImpressora(m_session->printer()); }

    void fechar()
    {
        m_janela.reset();
        m_session.reset();
    }

    // Forgets the recorded calls, scripts and boxes; the library finds no virtual port.
    void limpar()
    {
        m_lib.clear();
        m_lib.setDefault("FoundSerialVirtual", 0);
        m_host.clear();
    }

    TformPrincipal &janela() { return *m_janela; }

    template<typename T>
    T *ctl(const QString &nome) const
    {
        T *w = m_janela->findChild<T *>(nome);
        if (!w) {
            ADD_FAILURE() << "no control " << nome.toStdString();
            throw std::runtime_error("missing control");
        }
        return w;
    }

    // The library calls as "Name(args)", sends as "ComandoTX <bytes>".
    QStringList sequencia() const
    {
        QStringList r;
        for (const RecordingPrinterLibrary::Call &c : m_lib.calls) {
            if (c.name == QLatin1String("ComandoTX")) {
                r << "ComandoTX " + QString::fromLatin1(c.bytes.toHex(' ').toUpper());
                continue;
            }
            QStringList args;
            for (const QVariant &a : c.args)
                args << a.toString();
            r << c.name + "(" + args.join(", ") + ")";
        }
        return r;
    }

    void escreverArquivo(const QString &nome, const QByteArray &conteudo)
    {
        QFile f(m_pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    void copiarAsset(const QString &nome)
    {
        QFile::remove(m_pasta.filePath(nome));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VARNHOLT_ASSETS_DIR "/") + nome, m_pasta.filePath(nome)));
    }

    void removerArquivos()
    {
        for (const QString &n : QDir(m_pasta.path()).entryList(QDir::Files))
            QFile::remove(m_pasta.filePath(n));
    }

    QTemporaryDir m_pasta;
    QString m_anterior;
    // Inline: each handler's jobs run to their end before the click returns.
    PrinterThread::Mode m_modo = PrinterThread::Mode::Inline;
    RecordingPrinterLibrary m_lib;
    RecordingHost m_host;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TformPrincipal> m_janela;
};
