// The Bitmap & Logo page against the virtual printer through the real library: a BMP printed
// from the page and an NV logo uploaded and printed from it come out on the printer's paper
// dot for dot as the library's own decoding and dithering make them.
#include "IntegracaoFixture.h"
#include "ImageFixtures.h"
#include "pages/ClickLabel.h"
#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmIncluirLogo.h"
#include "pages/TfrmLogo.h"
#include "core/PrinterLibrary.h"

#include "ImageDecode.h"
#include "Raster.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

using namespace varnholt::image;

constexpr int kTopMargin = 8; // the renderer's margin above the paper's first dot row

std::uint8_t fotoCinza(int x, int y) { return std::uint8_t((x * 4 + y * 3 + ((x * y) % 37)) & 0xFF); }

fixtures::Bytes fotoBmp(int w, int h)
{
    return fixtures::makeBmp({24, false, 40, false, {}, {}}, w, h, [](int x, int y) {
        const std::uint8_t g = fotoCinza(x, y);
        return fixtures::Rgb{g, g, g};
    });
}

MonoImage pontosEsperados(const fixtures::Bytes &arquivo, Dithering metodo)
{
    GreyImage cinza;
    EXPECT_EQ(decode(arquivo.data(), arquivo.size(), cinza), DecodeStatus::Ok);
    return dither(cinza, metodo);
}

class BitmapLogoIntegracaoTest : public IntegracaoTest
{
protected:
    void conectar()
    {
        m_janela->frmConfiguracao1->btoAplicarUSB->click();
        concluir();
        esperarConectado();
        m_janela->btoBitmap->click();
        concluir();
        m_host.clear();
    }

    QString arquivo(const QString &nome, const fixtures::Bytes &bytes)
    {
        const QString caminho = m_pasta.filePath(nome);
        fixtures::writeFile(QFile::encodeName(caminho).toStdString(), bytes);
        return caminho;
    }

    // Cuts the paper with the page's own button and compares the picture on it with
    // `esperado` from its top-left corner; nothing else in the first `linhas` rows.
    void conferirPapel(const MonoImage &esperado, int linhas)
    {
        m_janela->frmBitmap1->btoCortaTotal->click();
        concluir();
        const QString papel = esperarPapel();
        ASSERT_FALSE(papel.isEmpty());
        const QImage pagina = QImage(papel).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_GE(pagina.height(), kTopMargin + linhas);
        int diferencas = 0;
        for (int y = 0; y < linhas; ++y) {
            const uchar *linha = pagina.constScanLine(kTopMargin + y);
            for (int x = 0; x < pagina.width(); ++x) {
                const bool quer = x < esperado.width && y < esperado.height && esperado.dot(x, y);
                diferencas += (linha[x] < 128) != quer;
            }
        }
        EXPECT_EQ(diferencas, 0);
    }
};

TEST_F(BitmapLogoIntegracaoTest, ABmpPrintedFromThePageIsOnThePaperDotForDot)
{
    conectar();
    TfrmBitmapLogo *p = m_janela->frmBitmap1;
    const fixtures::Bytes bmp = fotoBmp(200, 300); // three bands of GS v 0
    m_host.fileAnswers << arquivo(QString::fromUtf8("foto ação.bmp"), bmp);
    p->frmBitmap1->btoCarregaBitmap->click();
    ASSERT_TRUE(p->frmBitmap1->bitmapCarregado);
    p->frmBitmap1->rdbFormatoRetrato->setChecked(true);
    for (const Dithering metodo : {Dithering::Bayer, Dithering::FloydSteinberg}) {
        SCOPED_TRACE(int(metodo));
        p->frmBitmap1->rdbFloyde->setChecked(metodo == Dithering::FloydSteinberg);
        p->frmBitmap1->rdbBayer->setChecked(metodo == Dithering::Bayer);
        p->btoImprimirBitmap->click();
        concluir();
        EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
        conferirPapel(pontosEsperados(bmp, metodo), 308);
    }
}

TEST_F(BitmapLogoIntegracaoTest, AnNvLogoUploadedFromThePageIsPrintedByNumber)
{
    conectar();
    TfrmBitmapLogo *p = m_janela->frmBitmap1;
    TfrmLogo *l = p->frmLogo1;
    p->rdbLogo->click();
    const fixtures::Bytes primeiro = fotoBmp(40, 20);
    const fixtures::Bytes segundo = fixtures::makePngGrey(50, 30, [](int x, int y) { return fotoCinza(y, x); });
    for (const auto &[nome, bytes] : {std::pair{QStringLiteral("logo 1.bmp"), primeiro},
                                      std::pair{QString::fromUtf8("logo ü 2.png"), segundo}}) {
        emit l->frmIncluirLogo1->lblLogo->clicked();
        m_host.fileAnswers << arquivo(nome, bytes);
        l->frmIncluirLogo1->carregarEnderecoLogo(l->frmIncluirLogo1->getQuantidadeLogos());
        concluir();
    }
    EXPECT_EQ(l->lblPosicao->text(), "1 of 2");
    // For the documentation: VARNHOLT_SCREENSHOTS=<folder> keeps the logo frame.
    if (const QString pasta = qEnvironmentVariable("VARNHOLT_SCREENSHOTS"); !pasta.isEmpty())
        m_janela->grab().save(pasta + "/bitmap-logo-slots.png");
    // The library keeps the dithering of the last picture printed in the run; logos are
    // defined with it.
    m_session->printer().run(nullptr, [](PrinterLibrary &lib, Host &) { lib.SelectDithering(0); });
    concluir();
    l->btoUpload->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_TRUE(controlar("images").startsWith("ok"));

    l->chkImpressaoLogo2->setChecked(true);
    p->btoImprimirBitmap->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    conferirPapel(pontosEsperados(segundo, Dithering::Bayer), 40);

    // Erased: printing logo 2 is refused by the library and the page says so.
    l->btoClear->click();
    concluir();
    p->btoImprimirBitmap->click();
    concluir();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Execution  Error"});
}

// A photo-like picture: a lit sphere on a graded sky over a darker ground.
QImage fotoSintetica(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = y < h * 2 / 3 ? 0.55 + 0.4 * y / h : 0.25 + 0.2 * std::sin(x * 0.07) * std::cos(y * 0.11);
            const double dx = x - w * 0.45, dy = y - h * 0.45, r = h * 0.3;
            if (dx * dx + dy * dy < r * r) {
                const double lx = (dx + r * 0.4) / r, ly = (dy + r * 0.4) / r;
                v = std::clamp(0.95 - 0.8 * std::sqrt(lx * lx + ly * ly), 0.05, 1.0);
            }
            const int g = int(std::clamp(v, 0.0, 1.0) * 255);
            img.setPixel(x, y, qRgb(std::min(255, g + 20), g, std::max(0, g - 30)));
        }
    return img;
}

TEST_F(BitmapLogoIntegracaoTest, AJpegPhotoFittedToThePageKeepsItsDarkness)
{
    conectar();
    TfrmBitmapLogo *p = m_janela->frmBitmap1;
    TfrmBitmap *b = p->frmBitmap1;
    const QImage foto = fotoSintetica(320, 240);
    const QString caminho = m_pasta.filePath(QStringLiteral("paisagem.jpg"));
    ASSERT_TRUE(foto.save(caminho, "JPEG", 92));
    m_host.fileAnswers << caminho;
    b->btoCarregaBitmap->click();
    ASSERT_TRUE(b->bitmapCarregado);
    b->chkEspecial->click();
    b->rdbFloyde->setChecked(true);
    p->btoImprimirBitmap->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    p->btoCortaTotal->click();
    concluir();
    const QString papel = esperarPapel();
    ASSERT_FALSE(papel.isEmpty());
    const QImage pagina = QImage(papel).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(pagina.width(), 576);
    ASSERT_GE(pagina.height(), kTopMargin + 432);

    // 320 x 240 filled to 576 dots wide is 432 rows; the share of ink matches the photo's
    // darkness (grey 0.30 R + 0.59 G + 0.11 B).
    double escuro = 0;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) {
            const QRgb c = foto.pixel(x, y);
            escuro += 1.0 - (0.30 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)) / 255.0;
        }
    escuro /= foto.width() * foto.height();
    int tinta = 0;
    for (int y = 0; y < 432; ++y) {
        const uchar *linha = pagina.constScanLine(kTopMargin + y);
        for (int x = 0; x < 576; ++x)
            tinta += linha[x] < 128;
    }
    EXPECT_NEAR(double(tinta) / (576 * 432), escuro, 0.03);
    for (int y = kTopMargin + 432; y < pagina.height(); ++y) {
        const uchar *linha = pagina.constScanLine(y);
        for (int x = 0; x < 576; ++x)
            ASSERT_GE(linha[x], 128) << "ink below the picture at row " << y;
    }

    // For the documentation: VARNHOLT_SCREENSHOTS=<folder> keeps the window and the paper.
    const QString pasta = qEnvironmentVariable("VARNHOLT_SCREENSHOTS");
    if (!pasta.isEmpty()) {
        m_janela->grab().save(pasta + "/bitmap-logo-page.png");
        QFile::remove(pasta + "/bitmap-printed.png");
        QFile::copy(papel, pasta + "/bitmap-printed.png");
    }
}

} // namespace
