// The barcode page over the recording library: the sample data each symbology writes, the
// library operation and arguments each one prints with, the radios' numbers, the result
// boxes and the status check, the "Imprimir" rule and data that cannot be single-byte text.
#include "PaginasDeTeste.h"
#include "pages/TfrmCodigoBarras.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Most prints recorded in these tests open with this temporary-mode call and close with kRestore,
// then kStatus. The result-box test shows when those last two are left out.
const QString kSet = QStringLiteral("TempCommandSet(0)");
const QString kRestore = QStringLiteral("TempCommandRestore()");
const QString kStatus = QStringLiteral("verificarStatus()");
// This is the configuration a fresh page sends. The first test never touches the radios and
// expects it, and the radio test gets the same string from Medio, Fundo and Condensado.
const QString kConfigDefault = QStringLiteral("ConfiguraCodigoBarras(162, 1, 2, 1, 0)");
const QString kPdf417Sample = QStringLiteral("Varnholt printers: a PDF 417 sample printed from the barcode page");

// "Name(data) HEX" as the recording library shows a print operation with text data.
QString op(const char *name, const QString &data, const QString &numbers = QString())
{
    // The hex covers only the data, never the numbers prefix. For example, op("X", "123") gives
    // "X(123) 31 32 33", and the PDF 417 case puts "4, 3, 2, 1, " before its text.
    const QByteArray bytes = data.toLatin1();
    return QStringLiteral("%1(%2%3) %4")
        .arg(QLatin1String(name), numbers, data, QString::fromLatin1(bytes.toHex(' ').toUpper()));
}

class CodigoBarrasTest : public PaginaDeTeste<TfrmCodigoBarras>
{
protected:
    // The operator picks a symbology from the list.
    void escolher(int indice)
    {
        // Sets the index, then runs the change handler itself, so the sample text is written as an
        // operator's pick would write it. The last test shows that the index change alone already
        // drives the Imprimir button.
        m_pagina->ComboBox1->setCurrentIndex(indice);
        m_pagina->ComboBox1Change();
    }
};

TEST_F(CodigoBarrasTest, EachSymbologyWritesItsSampleAndPrintsWithItsOperation)
{
    struct Caso
    {
        const char *item;
        QString amostra;
        QString impressao;
    };
    // Rows follow the list's order, so row i must be item i, which the loop checks by name. The
    // sample is what choosing that item writes into the edit.
    const Caso casos[] = {
        {"EAN8", "1234567", op("ImprimeCodigoBarrasEAN8", "1234567")},
        {"EAN13", "123456789012", op("ImprimeCodigoBarrasEAN13", "123456789012")},
        {"CODE39", "ABC-123", op("ImprimeCodigoBarrasCODE39", "ABC-123")},
        {"CODE93", "ABC-123", op("ImprimeCodigoBarrasCODE93", "ABC-123")},
        {"CODE128", "Quorvane", op("ImprimeCodigoBarrasCODE128", "Quorvane")},
        {"PDF 417", kPdf417Sample, op("ImprimeCodigoBarrasPDF417", kPdf417Sample, "4, 3, 2, 1, ")},
        {"UPCA", "12345678901", op("ImprimeCodigoBarrasUPCA", "12345678901")},
        {"UPCE", "123456", op("ImprimeCodigoBarrasUPCE", "123456")},
        {"ITF", "0123456789012345", op("ImprimeCodigoBarrasITF", "0123456789012345")},
        {"MSI", "123", op("ImprimeCodigoBarrasMSI", "123")},
        {"ISBN", "1-56592-292-X 90000", op("ImprimeCodigoBarrasISBN", "1-56592-292-X 90000")},
        {"PLESSEY", "123ABC", op("ImprimeCodigoBarrasPLESSEY", "123ABC")},
        {"CODABAR", "123-4567", op("ImprimeCodigoBarrasCODABAR", "123-4567")},
    };
    // A list item without a row, or a row without an item, fails here, before an index mismatch
    // can blame the wrong symbology.
    ASSERT_EQ(m_pagina->ComboBox1->count(), int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(c.item);
        // A fresh page each time, so no call or box from the previous symbology reaches this one's
        // checks.
        nova();
        EXPECT_EQ(m_pagina->ComboBox1->itemText(i), c.item);
        // Stale text proves that the sample replaces whatever the edit held, and is not only
        // written into an empty edit.
        m_pagina->Edit1->setText("left from before");
        escolher(i);
        EXPECT_EQ(m_pagina->Edit1->text(), c.amostra);
        EXPECT_TRUE(m_pagina->btoImprimirBarra->isEnabled());
        m_pagina->btoImprimirBarraClick();
        // Five calls in this order for every symbology. Only the print call varies, and the
        // configuration stays the default because no radio is touched.
        EXPECT_EQ(chamadas(), (QStringList{kSet, kConfigDefault, c.impressao, kRestore, kStatus}));
        EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    }
}

TEST_F(CodigoBarrasTest, RadiosGiveTheirNumbersAndPdf417KeepsItsOwn)
{
    struct Caso
    {
        const char *largura, *posicao, *fonte;
        QString config;
    };
    // The numbers follow the radios: Fino 0, Medio 1, Grosso 2 in the second place; Sem 0, Topo 1,
    // Fundo 2, TopoFundo 3 in the third; Normal 0, Condensado 1 in the fourth. For example,
    // Grosso, Sem, Normal gives 162, 2, 0, 0, 0.
    const Caso casos[] = {
        {"rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", kConfigDefault},
        {"rdbLarguraGrosso", "rdbPosicaoSem", "rdbFonteNormal", "ConfiguraCodigoBarras(162, 2, 0, 0, 0)"},
        {"rdbLarguraFino", "rdbPosicaoTopo", "rdbFonteCondensado", "ConfiguraCodigoBarras(162, 0, 1, 1, 0)"},
        {"rdbLarguraMedio", "rdbPosicaoTopoFundo", "rdbFonteNormal", "ConfiguraCodigoBarras(162, 1, 3, 0, 0)"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.config.toStdString());
        // Both symbologies send the same configuration call, while PDF 417's own numbers stay 4,
        // 3, 2, 1 whatever the radios say.
        for (int simbologia : {10 /* ISBN */, 5 /* PDF 417 */}) {
            nova();
            ctl<QRadioButton>(c.largura)->setChecked(true);
            ctl<QRadioButton>(c.posicao)->setChecked(true);
            ctl<QRadioButton>(c.fonte)->setChecked(true);
            escolher(simbologia);
            // The text is written after escolher, so the same data reaches both symbologies in
            // place of their samples.
            m_pagina->Edit1->setText("978-0-306-40615-7");
            m_pagina->btoImprimirBarraClick();
            const QString impressao = simbologia == 10
                ? op("ImprimeCodigoBarrasISBN", "978-0-306-40615-7")
                : op("ImprimeCodigoBarrasPDF417", "978-0-306-40615-7", "4, 3, 2, 1, ");
            EXPECT_EQ(chamadas(), (QStringList{kSet, c.config, impressao, kRestore, kStatus}));
        }
    }
}

TEST_F(CodigoBarrasTest, ResultBoxesComeBeforeTheStatusCheckOrInsteadOfIt)
{
    const QString isbn = op("ImprimeCodigoBarrasISBN", "1-56592-292-X 90000");
    struct Caso
    {
        const char *nome;
        QList<int> modo, resultado;
        QStringList chamadas;
        QStringList caixas;
    };
    // A print result of -2 or -1 still ends with restore and status after its box. A result of 0
    // stops right after the print call. A temporary set returning 0 stops after that call, so
    // neither the configuration nor the print is sent.
    const Caso casos[] = {
        {"invalid parameter, then the status check", {1}, {-2}, {kSet, kConfigDefault, isbn, kRestore, kStatus},
         {"Invalid parameter"}},
        {"execution error, then the status check", {1}, {-1}, {kSet, kConfigDefault, isbn, kRestore, kStatus},
         {"Execution error"}},
        {"no answer from the printer", {1}, {0}, {kSet, kConfigDefault, isbn},
         {"Problem in the printing\n" + kPossiveisCausas}},
        {"no temporary mode", {0}, {}, {kSet}, {"Problem in the printing\n" + kPossiveisCausas}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        escolher(10);
        // An empty list scripts nothing, so that call keeps the unscripted behaviour that the
        // first test relies on, with no box.
        m_lib.script("TempCommandSet", c.modo);
        m_lib.script("ImprimeCodigoBarrasISBN", c.resultado);
        m_pagina->btoImprimirBarraClick();
        EXPECT_EQ(chamadas(), c.chamadas);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        // Every box here, whatever its text, is an error box with only OK.
        for (const Host::Box &b : m_host.boxes) {
            EXPECT_EQ(b.type, Host::Error);
            EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        }
    }
}

TEST_F(CodigoBarrasTest, TextThatIsNotSingleByteIsRefusedWithNothingSent)
{
    escolher(4); // CODE128
    // The euro sign has no Latin-1 byte, while ç has one. The whole text is refused before the
    // temporary set, so no call at all is recorded.
    m_pagina->Edit1->setText(QString::fromUtf8("Pre\u00e7o: 10 \u20ac"));
    m_pagina->btoImprimirBarraClick();
    EXPECT_TRUE(chamadas().isEmpty()) << chamadas().join(" | ").toStdString();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Invalid parameter\nBarcode data may only hold Latin-1 (ISO 8859-1) "
                                             "characters; nothing was sent to the printer"});

    // Latin-1 letters are fine, one byte each.
    m_host.clear();
    m_pagina->Edit1->setText(QString::fromUtf8("Pre\u00e7o"));
    m_pagina->btoImprimirBarraClick();
    // ç goes out as its single Latin-1 byte E7, one byte per character.
    EXPECT_EQ(chamadas(), (QStringList{kSet, kConfigDefault, "ImprimeCodigoBarrasCODE128(Pre\u00e7o) 50 72 65 E7 6F",
                                       kRestore, kStatus}));
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

TEST_F(CodigoBarrasTest, WithNoSymbologyNothingCanBePrinted)
{
    // The settings store may restore a list with nothing selected.
    EXPECT_TRUE(m_pagina->btoImprimirBarra->isEnabled());
    m_pagina->Edit1->setText("kept");
    // Clearing the index alone disables Imprimir, without the change handler being called.
    m_pagina->ComboBox1->setCurrentIndex(-1);
    EXPECT_FALSE(m_pagina->btoImprimirBarra->isEnabled());
    // With no item the handler writes no sample, so the edit keeps its text.
    m_pagina->ComboBox1Change();
    EXPECT_EQ(m_pagina->Edit1->text(), "kept");
    // Clicking anyway sends nothing and shows no box.
    m_pagina->btoImprimirBarraClick();
    EXPECT_TRUE(chamadas().isEmpty());
    EXPECT_TRUE(m_host.boxes.isEmpty());


    // Picking an item again re-enables Imprimir through the index change alone.
    m_pagina->ComboBox1->setCurrentIndex(2);
    EXPECT_TRUE(m_pagina->btoImprimirBarra->isEnabled());
}

} // namespace
