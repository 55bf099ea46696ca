// The barcode page against the virtual printer, through the real printer library: what the
// operator chooses and types is what a real decoder reads back from the printed page (MSI,
// which the decoder does not know, from the printer's record); refused data give their box.
#include "BarcodeReader.h"
#include "IntegracaoFixture.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmImpressao.h"

#include <QImage>
#include <QLineEdit>
#include <QRadioButton>



#include <optional>
#include <string>

namespace {

class CodigoBarrasIntegracaoTest : public IntegracaoTest
{
protected:
    void conectar()
    {
        m_janela->frmConfiguracao1->btoAplicarUSB->click();
        concluir();
        esperarConectado();
        m_janela->btoTabCodigoBarra->click();
        concluir();
        m_host.clear();
    }

    TfrmCodigoBarras *pagina() { return m_janela->frmCodigoBarras1; }

    // The operator picks a symbology from the list.
    void escolher(int indice)
    {
        pagina()->ComboBox1->setCurrentIndex(indice);
        emit pagina()->ComboBox1->activated(indice);
    }

    // "Imprimir", then a total cut from the text page so the barcode has a page of its own.
    void imprimirECortar()
    {
        pagina()->btoImprimirBarra->click();
        concluir();
        m_janela->frmImpressao1->btoCortaTotalClick();
        concluir();
    }

    // The next line of the printer that starts with `prefixo` (pictures seen on the way are
    // kept), or an empty text after ten seconds.
    QString esperarLinha(const QString &prefixo)
    {
        QDeadlineTimer prazo(10000);
        for (;;) {
            while (m_impressora.canReadLine()) {
                const QString linha = lerLinha();
                if (linha.startsWith(prefixo))
                    return linha;
            }
            if (prazo.hasExpired() || !m_impressora.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime()))))
                return QString();
        }
    }
};

TEST_F(CodigoBarrasIntegracaoTest, SymbologiesChosenOnThePageAreReadBackFromThePaper)
{
    conectar();
    using ZXing::BarcodeFormat;
    const QString latin1 = QString::fromUtf8("Impress\u00e3o de c\u00f3digo de barras: a\u00e7\u00e3o");
    struct Caso
    {
        int indice;
        const char *largura, *posicao, *fonte;
        QString dados;        // empty: the list's sample
        QString registro;     // what the printer's record says of the settings
        BarcodeFormat formato;
        std::string lido;
    };
    const Caso casos[] = {
        {1, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::EAN13, "1234567890128"},
        {2, "rdbLarguraGrosso", "rdbPosicaoSem", "rdbFonteNormal", {}, "width 4 text 0 font 0",
         BarcodeFormat::Code39, "ABC-123"},
        {4, "rdbLarguraFino", "rdbPosicaoTopoFundo", "rdbFonteNormal", {}, "width 2 text 3 font 0",
         BarcodeFormat::Code128, "Quorvane"},
        // Single-byte text reaches the symbol byte for byte.
        {5, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", latin1, {}, BarcodeFormat::PDF417,
         latin1.toLatin1().toStdString()},
        {10, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::EAN13, "9781565922921 90000"},
        {12, "rdbLarguraMedio", "rdbPosicaoTopo", "rdbFonteCondensado", {}, "width 3 text 1 font 1",
         BarcodeFormat::Codabar, "123-4567"},
        // The rest of the list, with their samples: the check digit is the printer's.
        {0, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::EAN8, "12345670"},
        {3, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::Code93, "ABC-123"},
        {6, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::UPCA, "123456789012"},
        {7, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::UPCE, "01234565"},
        {8, "rdbLarguraMedio", "rdbPosicaoFundo", "rdbFonteCondensado", {}, "width 3 text 2 font 1",
         BarcodeFormat::ITF, "0123456789012345"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(pagina()->ComboBox1->itemText(c.indice).toStdString());
        escolher(c.indice);
        if (!c.dados.isEmpty())
            pagina()->Edit1->setText(c.dados);
        pagina()->findChild<QRadioButton *>(c.largura)->setChecked(true);
        pagina()->findChild<QRadioButton *>(c.posicao)->setChecked(true);
        pagina()->findChild<QRadioButton *>(c.fonte)->setChecked(true);
        imprimirECortar();
        EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
        const QString registro = esperarLinha("barcode ");
        ASSERT_FALSE(registro.isEmpty());
        EXPECT_TRUE(registro.contains(c.registro)) << registro.toStdString();
        const QString papel = esperarPapel();
        ASSERT_FALSE(papel.isEmpty()) << "the printer wrote no page";
        EXPECT_EQ(barcodereader::decode(barcodereader::pageWithMargin(papel), c.formato), c.lido);
    }

    // MSI: the printer's record holds the data and the settings.
    escolher(9);
    pagina()->rdbLarguraMedio->setChecked(true);
    pagina()->rdbPosicaoFundo->setChecked(true);
    pagina()->rdbFonteCondensado->setChecked(true);
    imprimirECortar();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(esperarLinha("barcode "), "barcode MSI height 162 width 3 text 2 font 1 data 313233");
    // Plessey likewise.
    escolher(11);
    imprimirECortar();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(esperarLinha("barcode "), "barcode PLESSEY height 162 width 3 text 2 font 1 data 313233414243");
}

TEST_F(CodigoBarrasIntegracaoTest, RefusedDataGiveTheirBoxAndNoBarcode)
{
    conectar();
    // Data the symbology cannot take: the library's own refusal.
    escolher(0);
    pagina()->Edit1->setText("12AB");
    pagina()->btoImprimirBarra->click();
    concluir();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Invalid parameter"});

    // Text that is not single-byte never leaves the page.
    m_host.clear();
    escolher(4);
    pagina()->Edit1->setText(QString::fromUtf8("10 \u20ac"));
    pagina()->btoImprimirBarra->click();
    concluir();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Invalid parameter\nBarcode data may only hold Latin-1 (ISO 8859-1) "
                                             "characters; nothing was sent to the printer"});

    // Neither reached the paper: the next barcode is the first the printer records.
    m_host.clear();
    escolher(0);
    imprimirECortar();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(esperarLinha("barcode "), "barcode EAN8 height 162 width 3 text 2 font 1 data 31323334353637");
}

} // namespace
