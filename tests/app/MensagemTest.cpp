/*
 * Checks the message-box helpers through the recording host, with a Portuguese language table
 * loaded for each test. mensagem takes its caption from the box type and translates each named
 * button through the table, keeping OK as it is. It also passes through the help context and a
 * fixed font, and returns the host's scripted answer. The plain helpers use untranslated captions,
 * only an OK button and no font.
 */
#include "LanguageTable.h"
#include "core/Mensagem.h"
#include "QtImpressao.h"
#include "RecordingHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MensagemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        // The table is loaded into the process-wide LanguageTable, so TearDown resets it to keep
        // other tests untranslated.
        QFile f(m_pasta.filePath("pt.vh"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The Abort key is written with a doubled ampersand, and the second test expects
        // "&Abortar" for Abort, so this is the key the lookup uses.
        f.write(QString::fromUtf8("Error=Erro\nWarning=Aviso\nInformation=Informação\nConfirmation=Confirmação\n"
                                  "&Yes=&Sim\n&No=&Não\n&Cancel=&Cancelar\n&&Abort=&Abortar\n&Repeat=&Repetir\n"
                                  "&Ignore=&Ignorar\nA&ll=&Todos\n&Help=A&juda\nOK=Certo\n")
                    .toUtf8());
        f.close();
        LanguageTable::instance().load(m_pasta.filePath("pt.vh"));
    }
    void TearDown() override { LanguageTable::instance().reset(); }

    QTemporaryDir m_pasta;
    RecordingHost m_host;
};

TEST_F(MensagemTest, CaptionByTypeAndTranslatedButtons)
{
    struct Caso { Host::BoxType tipo; const char *titulo; };
    const Caso casos[] = {{Host::Warning, "Aviso"}, {Host::Error, "Erro"},
                          {Host::Information, "Informação"}, {Host::Confirmation, "Confirmação"}};
    for (const Caso &c : casos) {
        // Each box's answer is scripted anew, because mensagem returns whatever the host answers.
        m_host.boxAnswers = {int(QMessageBox::No)};
        const int r = mensagem(m_host, "texto", c.tipo, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, 7);
        EXPECT_EQ(r, int(QMessageBox::No));
        const Host::Box &b = m_host.boxes.last();
        EXPECT_EQ(b.caption, QString::fromUtf8(c.titulo));
        EXPECT_EQ(b.type, c.tipo);
        EXPECT_EQ(b.text, "texto");
        EXPECT_EQ(b.helpContext, 7);
        EXPECT_EQ(b.buttonTexts, (QStringList{"&Sim", QString::fromUtf8("&Não"), "&Cancelar"}));
        EXPECT_EQ(b.fontFamily, "MS Sans Serif");
        EXPECT_EQ(b.fontPointSize, 11);
    }
}

TEST_F(MensagemTest, EveryNamedButtonIsTranslatedAndOkKeepsItsCaption)
{
    mensagem(m_host, "t", Host::Error,
             QMessageBox::Ok | QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Abort
                 | QMessageBox::Retry | QMessageBox::Ignore | QMessageBox::Cancel | QMessageBox::Help);
    // The table holds OK=Certo, yet the Ok button keeps "OK", while every other button is
    // translated.
    EXPECT_EQ(m_host.boxes.last().buttonTexts,
              (QStringList{"OK", "&Sim", "&Todos", QString::fromUtf8("&Não"), "&Abortar", "&Repetir", "&Ignorar",
                           "&Cancelar", "A&juda"}));
}

TEST_F(MensagemTest, PlainBoxesKeepThePlatformTexts)
{
    // caixaMensagem and caixaErroAplicacao take the application name as their caption, so it is
    // set first; caixaErro's "Error" stays untranslated even though the table has Error=Erro.
    QCoreApplication::setApplicationName("Varnholt Printers");
    caixaErro(m_host, "Falhou");
    caixaMensagem(m_host, "Aviso simples");
    caixaErroAplicacao(m_host, "Cannot open file");
    ASSERT_EQ(m_host.boxes.size(), 3);
    EXPECT_EQ(m_host.boxes[0].caption, "Error");
    EXPECT_EQ(m_host.boxes[0].type, Host::Error);
    EXPECT_EQ(m_host.boxes[0].text, "Falhou");
    EXPECT_EQ(m_host.boxes[1].caption, "Varnholt Printers");
    EXPECT_EQ(m_host.boxes[1].type, Host::Plain);
    EXPECT_EQ(m_host.boxes[2].caption, "Varnholt Printers");
    EXPECT_EQ(m_host.boxes[2].type, Host::Error);
    for (const Host::Box &b : m_host.boxes) {
        EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        EXPECT_EQ(b.buttonTexts, QStringList{"OK"});
        EXPECT_TRUE(b.fontFamily.isEmpty());
    }
}

} // namespace
