// The text page: what its controls make it send, its boxes, the status check after feed
// and cuts, the "Imprimir" rule and the file chooser. The byte sequences themselves belong
// to the command module and are tested there; here each page state must reach it whole.
#include "PaginasDeTeste.h"
#include "pages/TfrmImpressao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Text prints end with this restore and no status check; feed and the cuts add kStatus after it.
const QString kSet = QStringLiteral("TempCommandSet(0)");
const QString kRestore = QStringLiteral("TempCommandRestore()");
const QString kStatus = QStringLiteral("verificarStatus()");
const QString kFalhaTexto = QStringLiteral("Problem in the printing of the text\n") + kPossiveisCausas;
const QString kFalhaFeed = QStringLiteral("Problem in the feed\n") + kPossiveisCausas;
// The cut boxes carry their own cause line, not kPossiveisCausas.
const QString kFalhaCorte =
    QStringLiteral("Failed to perform a paper cut\nPossible causes:  printer is off, off-line or without paper");

using TextoTest = PaginaDeTeste<TfrmImpressao>;

TEST_F(TextoTest, PageStatesReachThePrinterWhole)
{
    struct Caso
    {
        const char *nome;
        const char *passo;         // pitch radio
        QStringList marcados;      // check boxes turned on
        QString texto;             // memo
        QStringList esperado;
    };
    // Every print sends the temporary set, then 1B 74 08, then the case's pitch and style
    // commands, then one send per memo line with 0A appended, then the case's closing commands,
    // then the restore. For example, "A\nBC" gives the sends 41 0A and 42 43 0A.
    const Caso casos[] = {
        {"bold and underline, two lines", "rdbImpressaoNormal", {"chkFormatacaoNegrito", "chkFormatacaoSublinhado"},
         "A\nBC",
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 45"), tx("1B 2D 01"), tx("41 0A"), tx("42 43 0A"), tx("1B 46"),
          tx("1B 2D 00"), kRestore}},
        {"double width and height", "rdbImpressaoNormal", {"chkLarguraDupla", "chkAlturaDupla"}, "A",
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 21 30"), tx("41 0A"), tx("1B 21 05 00"), tx("1B 21 04 00"),
          kRestore}},
        {"condensed italic, UTF-8 text, a final line break starts no line", "rdbImpressaoCondensado",
         {"chkFormatacaoItalico"}, QString::fromUtf8("Já\n"),
         {kSet, tx("1B 74 08"), tx("1B 0F"), tx("1B 34"), tx("4A C3 A1 0A"), tx("1B 35"), kRestore}},
        {"elite; an empty line in the middle is a line; the hidden boxes send nothing", "rdbImpressaoElite",
         {"chkFormatado", "chkKanji", "chkFormatacaoExpandido"}, "A\n\nB",
         {kSet, tx("1B 74 08"), tx("41 0A"), tx("0A"), tx("42 0A"), kRestore}},
        {"quadruple size from the settings store", "rdbImpressaoNormal", {"chkQuadrupleSize"}, "A",
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("1B 56"), tx("41 0A"), tx("1B 57 00"), kRestore}},
    };
    // In "Já\n" the á goes out as its two UTF-8 bytes C3 A1, and the final break adds no empty
    // line. In "A\n\nB" the blank middle line still goes as a lone 0A.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // In the elite case no command comes between 1B 74 08 and the first line, and the three
        // hidden boxes add nothing.
        ctl<QRadioButton>(c.passo)->setChecked(true);
        for (const QString &nome : c.marcados)
            ctl<QCheckBox>(nome.toLatin1().constData())->setChecked(true);
        ctl<QPlainTextEdit>("memTexto")->setPlainText(c.texto);
        m_pagina->btoImprimirTextoClick();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_TRUE(m_host.boxes.isEmpty());
        // One 10 ms wait per text print, whatever the number of lines, and the busy cursor is set
        // and then cleared.
        EXPECT_EQ(m_host.waits, QList<int>{10});
        EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
    }
}

// In file mode the bold box and the memo are ignored. Only PrintFile is called, with no temporary
// set, restore or wait.
TEST_F(TextoTest, FileModePrintsTheChosenFileThroughTheLibraryOnly)
{
    ctl<QCheckBox>("chkFormatacaoNegrito")->setChecked(true);
    ctl<QPlainTextEdit>("memTexto")->setPlainText("not this");
    ctl<QCheckBox>("cbPrintFile")->setChecked(true);
    ctl<QLineEdit>("ePrintFilename")->setText(QString::fromUtf8("/tmp/relatório ção.txt"));
    // The first PrintFile succeeds and the second fails, so the two clicks cover both outcomes.
    m_lib.script("PrintFile", {1, 0});

    m_pagina->btoImprimirTextoClick();
    ASSERT_EQ(m_lib.names(), QStringList{"PrintFile"});
    // The file system's own bytes (UTF-8), so any name the chooser returns is the file opened.
    EXPECT_EQ(m_lib.calls[0].bytes, QString::fromUtf8("/tmp/relatório ção.txt").toUtf8());
    EXPECT_TRUE(m_host.boxes.isEmpty());
    EXPECT_TRUE(m_host.waits.isEmpty());

    // The failing call shows the text-print box and still clears the busy cursor.
    m_pagina->btoImprimirTextoClick();
    EXPECT_EQ(m_lib.names(), (QStringList{"PrintFile", "PrintFile"}));
    EXPECT_EQ(m_host.boxTexts(), QStringList{kFalhaTexto});
    EXPECT_EQ(m_host.cursor.last(), false);
}

TEST_F(TextoTest, FailuresShowTheirBoxAndSkipTheStatusCheck)
{
    enum Acao { Imprimir, Feed, Parcial, Total };
    struct Caso
    {
        const char *nome;
        Acao acao;
        bool paralela;
        QList<int> temp, envios, corte; // scripted results
        QStringList esperado;
        QList<int> esperas;
        QStringList caixas;
    };
    // Each row scripts the temporary set, the sends and the cut; an empty list leaves that call
    // unscripted. A failure shows one box and stops, with no restore and no status check. With {1,
    // 1, 0}, the table and 1B 48 pass and the first line's send is refused, so B is never sent.
    const Caso casos[] = {
        {"character table refused", Imprimir, false, {}, {0}, {}, {kSet, tx("1B 74 08")}, {10}, {kFalhaTexto}},
        {"a line refused: one box, nothing after it", Imprimir, false, {}, {1, 1, 0}, {},
         {kSet, tx("1B 74 08"), tx("1B 48"), tx("41 0A")}, {10}, {kFalhaTexto}},
        {"feed", Feed, false, {}, {}, {}, {kSet, tx("1B 41 FF"), kRestore, kStatus}, {100}, {}},
        {"feed refused", Feed, false, {}, {0}, {}, {kSet, tx("1B 41 FF")}, {100}, {kFalhaFeed}},
        {"feed without the temporary set", Feed, false, {0}, {}, {}, {kSet}, {100}, {kFalhaFeed}},
        {"partial cut", Parcial, false, {}, {}, {}, {kSet, "AcionaGuilhotina(0)", kRestore, kStatus}, {}, {}},
        {"partial cut on parallel waits", Parcial, true, {}, {}, {},
         {kSet, "AcionaGuilhotina(0)", kRestore, kStatus}, {400}, {}},
        {"partial cut on parallel refused still waits", Parcial, true, {}, {}, {0}, {kSet, "AcionaGuilhotina(0)"},
         {400}, {kFalhaCorte}},
        {"total cut on parallel does not wait", Total, true, {}, {}, {},
         {kSet, "AcionaGuilhotina(1)", kRestore, kStatus}, {}, {}},
        {"total cut without the temporary set", Total, false, {0}, {}, {}, {kSet}, {}, {kFalhaCorte}},
    };
    // Feed records its 100 ms wait even when refused. A partial cut records 400 ms only on a
    // parallel interface, also when refused, and a total cut never waits.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // Set before the click so the cut uses the row's interface; rows that are not about cuts
        // pass false.
        m_pagina->definirInterfaceParalela(c.paralela);
        // Two lines, so in a text print the third send is the first line.
        ctl<QPlainTextEdit>("memTexto")->setPlainText("A\nB");
        m_lib.script("TempCommandSet", c.temp);
        m_lib.script("ComandoTX", c.envios);
        m_lib.script("AcionaGuilhotina", c.corte);
        switch (c.acao) {
        case Imprimir: m_pagina->btoImprimirTextoClick(); break;
        case Feed: m_pagina->btoFeedClick(); break;
        case Parcial: m_pagina->btoCortaParcialClick(); break;
        case Total: m_pagina->btoCortaTotalClick(); break;
        }
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.waits, c.esperas);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        for (const Host::Box &b : m_host.boxes) {
            EXPECT_EQ(b.type, Host::Error);
            EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        }
        // The page stays usable.
        EXPECT_TRUE(m_pagina->isEnabled());
    }
}

// Outside file mode, Imprimir is enabled when the memo holds any text, a lone line break included.
// In file mode only the name counts: it must be more than blanks, and memo text does not help.
TEST_F(TextoTest, PrintButtonFollowsTheTextOrTheFileName)
{
    struct Caso
    {
        const char *nome;
        QString texto;
        bool arquivo;
        QString nomeArquivo;
        bool habilitado;
    };
    const Caso casos[] = {
        {"text", "x", false, "", true},
        {"no text", "", false, "a.txt", false},
        {"a line break is text", "\n", false, "", true},
        {"file mode with a name, no text", "", true, "a.txt", true},
        {"file mode without a name", "text", true, "", false},
        {"file mode with blanks only", "text", true, "   ", false},
    };
    auto *memo = ctl<QPlainTextEdit>("memTexto");
    auto *arquivo = ctl<QCheckBox>("cbPrintFile");
    auto *nome = ctl<QLineEdit>("ePrintFilename");
    auto *imprimir = ctl<QPushButton>("btoImprimirTexto");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Both routes: the file check box's click, and typing in the memo.
        arquivo->setChecked(c.arquivo);
        nome->setText(c.nomeArquivo);
        // Sets the opposite first, so the next setPlainText is a real change and the memo's change
        // handling runs.
        memo->setPlainText(c.texto.isEmpty() ? QStringLiteral("something") : QString());
        memo->setPlainText(c.texto);
        EXPECT_EQ(imprimir->isEnabled(), c.habilitado);
        // Flips the button, so the check box handler must work the state out again instead of
        // leaving it as it was.
        imprimir->setEnabled(!c.habilitado);
        m_pagina->cbPrintFileClick();
        EXPECT_EQ(imprimir->isEnabled(), c.habilitado);
    }
    // Neither route prints anything.
    EXPECT_TRUE(m_lib.calls.isEmpty());
}

TEST_F(TextoTest, FileChooserFillsTheNameAndTurnsFileModeOn)
{
    auto *arquivo = ctl<QCheckBox>("cbPrintFile");
    auto *nome = ctl<QLineEdit>("ePrintFilename");
    auto *imprimir = ctl<QPushButton>("btoImprimirTexto");
    // Disabled first, so the test sees the chooser enable it rather than the start state.
    imprimir->setEnabled(false);

    // Answers are used in order: the empty one stands for a cancelled chooser, the second for a
    // chosen file.
    m_host.fileAnswers = {QString(), QStringLiteral("/home/op/recibo.txt")};
    m_pagina->btTextFileClick(); // cancelled: nothing changes
    EXPECT_FALSE(arquivo->isChecked());
    EXPECT_TRUE(nome->text().isEmpty());
    EXPECT_FALSE(imprimir->isEnabled());

    m_pagina->btTextFileClick();
    EXPECT_EQ(nome->text(), "/home/op/recibo.txt");
    EXPECT_TRUE(arquivo->isChecked());
    EXPECT_TRUE(imprimir->isEnabled());
    // The filter is passed on both calls, the cancelled one included.
    EXPECT_EQ(m_host.fileFilters, QStringList(2, QStringLiteral("(*.txt)|*.txt|(*.*)|*.*")));
    EXPECT_TRUE(m_lib.calls.isEmpty());
}

TEST_F(TextoTest, FormattedTextClickMakesEveryFormattingControlUsable)
{
    const char *const nomes[] = {"gpbTipoImpressao",     "gpbTipoFormatacao",    "rdbImpressaoNormal",
                                 "rdbImpressaoElite",    "rdbImpressaoCondensado", "chkFormatacaoNegrito",
                                 "chkFormatacaoItalico", "chkFormatacaoSublinhado", "chkLarguraDupla",
                                 "chkAlturaDupla"};
    // Disabled first, so only the click can enable them.
    for (const char *n : nomes)
        ctl<QWidget>(n)->setEnabled(false);
    ctl<QCheckBox>("chkFormatado")->click();
    for (const char *n : nomes)
        EXPECT_TRUE(ctl<QWidget>(n)->isEnabled()) << n;
    // Clicking again never turns them off.
    ctl<QCheckBox>("chkFormatado")->click();
    for (const char *n : nomes)
        EXPECT_TRUE(ctl<QWidget>(n)->isEnabled()) << n;
    // The quadruple-size box is not among them and stays disabled.
    EXPECT_FALSE(ctl<QWidget>("chkQuadrupleSize")->isEnabled());
}

} // namespace
