// The "Bitmap & Logo" page over the recording library and host: what each state of the
// bitmap frame makes it print, the slot list, preview, size check and logo kinds, the upload
// with its progress window, printing of NV and DL logos with the result table, erasing, and
// the cut and feed buttons it shares with the text page.
#include "PaginasDeTeste.h"
#include "commands/ImagePrinting.h"
#include "core/ProgressWindow.h"
#include "pages/ClickLabel.h"
#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmIncluirLogo.h"
#include "pages/TfrmLogo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Recorded forms of the temporary-mode enter and leave calls, the status check, and the feed send
// that follows a logo print.
const QString kSet = QStringLiteral("TempCommandSet(0)");
const QString kRestore = QStringLiteral("TempCommandRestore()");
const QString kStatus = QStringLiteral("verificarStatus()");
const QString kFeedLogo = QStringLiteral("ComandoTX(1B 41 FF)");

// The progress window as the upload sees it: records each showing and its tick.
class ProgressoGravado : public ProgressWindow
{
public:
    int intervalo() const override { return m_intervalo; }
    void definirIntervalo(int ms) override { m_intervalo = ms; }
    void mostrarModal() override { mostras << m_intervalo; }
    QList<int> mostras;
    int m_intervalo = 1;
};

class BitmapLogoTest : public PaginaDeTeste<TfrmBitmapLogo>
{
protected:
    BitmapLogoTest()
    {
        // Handing the page this window lets the tests see each showing instead of a real modal
        // loop.
        m_pagina->definirProgresso(&m_progresso);
    }

    TfrmBitmap *b() const { return m_pagina->frmBitmap1; }
    TfrmLogo *l() const { return m_pagina->frmLogo1; }
    TfrmIncluirLogo *s() const { return m_pagina->frmLogo1->frmIncluirLogo1; }

    // Every library call without its bytes ("ComandoTX" shows its bytes as the argument).
    QStringList chamadasCurtas() const
    {
        QStringList r;
        for (const RecordingPrinterLibrary::Call &c : m_lib.calls) {
            if (c.name == QLatin1String("ComandoTX")) {
                r << "ComandoTX(" + QString::fromLatin1(c.bytes.toHex(' ').toUpper()) + ")";
                continue;
            }
            QStringList a;
            for (const QVariant &v : c.args)
                a << v.toString();
            r << c.name + "(" + a.join(", ") + ")";
        }
        return r;
    }

    // A small picture file in the test's folder.
    QString imagem(const QString &nome, int w = 12, int h = 8, const char *formato = nullptr)
    {
        // A white picture with one black pixel per column along a repeating diagonal, so the file
        // has content in any format. A null format lets QImage choose from the file's suffix.
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        for (int x = 0; x < w; ++x)
            img.setPixel(x, x % h, qRgb(0, 0, 0));
        const QString caminho = m_pasta.filePath(nome);
        EXPECT_TRUE(img.save(caminho, formato)) << caminho.toStdString();
        return caminho;
    }
    // A file of `tamanho` bytes (sparse where the file system allows).
    QString arquivoDeTamanho(const QString &nome, qint64 tamanho)
    {
        const QString caminho = m_pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // resize() extends the new empty file to the wanted size, so multi-gigabyte sizes cost no
        // writing.
        EXPECT_TRUE(f.resize(tamanho));
        return caminho;
    }

    void carregarBitmap(const QString &caminho)
    {
        // The queued answer is what the page's file chooser returns. An empty string stands for a
        // cancelled chooser.
        m_host.fileAnswers << caminho;
        m_pagina->frmBitmap1btoCarregaBitmapClick();
    }
    // Adds a slot and chooses its file (the preview is rebuilt).
    void adicionarLogo(const QString &caminho)
    {
        s()->lblLogoClick();
        m_host.fileAnswers << caminho;
        // Slot numbers start at 1, so the current count is the number of the slot just added.
        s()->carregarEnderecoLogo(s()->getQuantidadeLogos());
    }
    QStringList ocupados() const
    {
        QStringList r;
        for (int i = 1; i <= s()->getQuantidadeLogos(); ++i)
            r << s()->getValorLogo(i);
        return r;
    }
    void esquecer()
    {
        // Clears the recorded calls, boxes, waits and progress showings, so that each expectation
        // covers only what follows.
        m_lib.clear();
        m_host.clear();
        m_progresso.mostras.clear();
    }

    QTemporaryDir m_pasta;
    ProgressoGravado m_progresso;
};

// ----- the bitmap frame -----

TEST_F(BitmapLogoTest, EachBitmapStateReachesItsPrintCall)
{
    struct Caso
    {
        const char *nome;
        // Each flag sets the matching pair of radio buttons or checkboxes. Width, height and
        // rotation are always 50, 80 and 90.
        bool retrato, transformacao, personalizado, floyd;
        int prontoTemporario; // TempCommandSet's answer
        QStringList esperado; // %1 is the path
    };
    // ImprimeBitmap's second argument is 1 for landscape and 0 for portrait. SelectDithering gets
    // 1 for Floyd-Steinberg and 0 for Bayer. "Fit to the page" sends -1, -1, 0 instead of the
    // edits.
    const Caso casos[] = {
        {"landscape", false, false, false, false, 1,
         {kSet, "SelectDithering(0)", "ImprimeBitmap(%1, 1)", kRestore, kStatus}},
        {"portrait", true, false, false, false, 1,
         {kSet, "SelectDithering(0)", "ImprimeBitmap(%1, 0)", kRestore, kStatus}},
        {"custom 50/80/90, Floyd-Steinberg", false, true, true, true, 1,
         {kSet, "SelectDithering(1)", "ImprimeBmpEspecial(%1, 50, 80, 90)", kRestore, kStatus}},
        {"fit to the page", false, true, false, false, 1,
         {kSet, "SelectDithering(0)", "ImprimeBmpEspecial(%1, -1, -1, 0)", kRestore, kStatus}},
        {"transformation, temporary mode not ready", false, true, true, false, 0,
         {kSet, "SelectDithering(0)", "ImprimeBitmap(%1, 1)", kRestore, kStatus}},
    };
    const QString caminho = imagem(QStringLiteral("foto.bmp"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        carregarBitmap(caminho);
        b()->rdbFormatoRetrato->setChecked(c.retrato);
        b()->rdbFormatoPaisagem->setChecked(!c.retrato);
        b()->chkEspecial->setChecked(c.transformacao);
        b()->gpdAtributoPersonalizado->setChecked(c.personalizado);
        b()->rdbAtributoAjustar->setChecked(!c.personalizado);
        b()->rdbFloyde->setChecked(c.floyd);
        b()->rdbBayer->setChecked(!c.floyd);
        b()->txtAtributoLargura->setText("50");
        b()->txtAtributoAltura->setText("80");
        b()->txtAtributoRotacionar->setText("90");
        esquecer();
        m_lib.script("TempCommandSet", {c.prontoTemporario});
        m_pagina->btoImprimirBitmap->click();
        QStringList esperado;
        for (const QString &e : c.esperado)
            esperado << QString(e).replace(QLatin1String("%1"), caminho);
        EXPECT_EQ(chamadasCurtas(), esperado);
        EXPECT_TRUE(m_host.boxes.isEmpty());
        // The busy cursor is set once and cleared once per print.
        EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
    }
}

TEST_F(BitmapLogoTest, PrintResultCodesShowTheirBoxAndLeaveTheTemporaryMode)
{
    const struct
    {
        int codigo;
        QString caixa; // empty: none
    } casos[] = {{0, "Communication Error"}, {-1, "Execution  Error"}, {-2, "File does not exists"},
                 {-3, "Read Error"}, {7, ""}};
    const QString caminho = imagem(QStringLiteral("foto.bmp"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        nova();
        carregarBitmap(caminho);
        esquecer();
        m_lib.script("ImprimeBitmap", {c.codigo});
        m_pagina->btoImprimirBitmap->click();
        EXPECT_EQ(m_host.boxTexts(), c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
        // Only a printed picture leaves the temporary mode and checks the state.
        EXPECT_EQ(m_lib.count("TempCommandRestore"), 0);
        EXPECT_FALSE(chamadasCurtas().contains(kStatus));
    }
}

TEST_F(BitmapLogoTest, LoadShowsThePictureAndAFailedDecodeKeepsThePreviousFile)
{
    // The untouched page and the cleared page do not show the same placeholder text.
    EXPECT_EQ(b()->lblNomeImagem->text(), "Nenhuma imagem selecionada");
    // Cancel: nothing changes.
    m_host.fileAnswers << QString();
    m_pagina->frmBitmap1btoCarregaBitmapClick();
    EXPECT_TRUE(b()->caminhoImagem.isEmpty());
    EXPECT_FALSE(b()->bitmapCarregado);

    // A file whose name holds any letters: shown, loaded, and sent as the file system's bytes.
    const QString primeiro = imagem(QString::fromUtf8("logotipo ação 图.png"), 40, 20, "PNG");
    carregarBitmap(primeiro);
    EXPECT_EQ(m_host.fileFilters.last(), QString::fromLatin1(ImagePrinting::kPictureFilter));
    EXPECT_TRUE(m_host.fileFilters.last().startsWith("Bitmaps (*.bmp)|*.bmp|"));
    EXPECT_EQ(b()->lblNomeImagem->text(), primeiro);
    EXPECT_EQ(b()->lblNomeImagem->toolTip(), primeiro);
    EXPECT_TRUE(b()->bitmapCarregado);
    ASSERT_FALSE(b()->imgBitmap->pixmap().isNull());
    EXPECT_EQ(b()->imgBitmap->pixmap().size(), QSize(40, 20));

    // A file that does not decode: the application's error box; the previewed file is still
    // the one printed.
    const QString estragado = m_pasta.filePath("estragado.bmp");
    QFile f(estragado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM not a picture");
    f.close();
    esquecer();
    // Loading a file that does not decode must leave the earlier path, label and loaded flag as
    // they were.
    carregarBitmap(estragado);
    ASSERT_EQ(m_host.boxes.size(), 1);
    EXPECT_EQ(m_host.boxes[0].type, Host::Error);
    EXPECT_EQ(b()->caminhoImagem, primeiro);
    EXPECT_EQ(b()->lblNomeImagem->text(), primeiro);
    esquecer();
    m_pagina->btoImprimirBitmap->click();
    ASSERT_EQ(m_lib.count("ImprimeBitmap"), 1);
    // Call 2 is ImprimeBitmap, after TempCommandSet and SelectDithering.
    EXPECT_EQ(m_lib.calls[2].bytes, QFile::encodeName(primeiro));
}

TEST_F(BitmapLogoTest, ClearForgetsFileAndFlagSoPrintIsSilent)
{
    carregarBitmap(imagem(QStringLiteral("foto.bmp")));
    b()->btoLimparBitmap->click();
    EXPECT_EQ(b()->lblNomeImagem->text(), "No image selected");
    EXPECT_TRUE(b()->imgBitmap->pixmap().isNull());
    EXPECT_FALSE(b()->bitmapCarregado);
    esquecer();
    m_pagina->btoImprimirBitmap->click();
    // With no picture loaded, the print button does nothing and shows nothing.
    EXPECT_TRUE(m_lib.calls.isEmpty());
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

TEST_F(BitmapLogoTest, TransformationEnablesItsControls)
{
    // One digit per control, in the order: fit, custom group, height, width, rotation, landscape,
    // portrait.
    auto estado = [this] {
        QString r;
        for (QWidget *w : std::initializer_list<QWidget *>{
                 b()->rdbAtributoAjustar, b()->gpdAtributoPersonalizado, b()->txtAtributoAltura,
                 b()->txtAtributoLargura, b()->txtAtributoRotacionar, b()->rdbFormatoPaisagem, b()->rdbFormatoRetrato})
            r += w->isEnabled() ? '1' : '0';
        return r;
    };
    // Without transformation only the orientation radios are enabled. With it, orientation is
    // disabled and the size controls follow the fit/custom choice.
    EXPECT_EQ(estado(), "0000011");
    b()->chkEspecial->click();
    EXPECT_EQ(estado(), "1100000");
    b()->gpdAtributoPersonalizado->click();
    EXPECT_EQ(estado(), "1111100");
    b()->rdbAtributoAjustar->click();
    EXPECT_EQ(estado(), "1100000");
    b()->gpdAtributoPersonalizado->click();
    b()->chkEspecial->click();
    EXPECT_EQ(estado(), "0000011");
    b()->chkEspecial->click(); // back on with "Personalizado" still chosen
    EXPECT_EQ(estado(), "1111100");
}

TEST_F(BitmapLogoTest, LeavingAnEditFixesNegativesAndRefusesNonIntegers)
{
    b()->txtAtributoAltura->setText("120");
    b()->txtAtributoLargura->setText("-1");
    b()->txtAtributoRotacionar->setText("-5");
    // Leaving the height edit checks all three edits: negative values become 0 without a box.
    m_pagina->frmBitmap1txtAtributoAlturaExit();
    EXPECT_EQ(b()->txtAtributoAltura->text(), "120");
    EXPECT_EQ(b()->txtAtributoLargura->text(), "0");
    EXPECT_EQ(b()->txtAtributoRotacionar->text(), "0");
    EXPECT_TRUE(m_host.boxes.isEmpty());

    b()->txtAtributoLargura->setText("x1");
    m_pagina->frmBitmap1txtAtributoAlturaExit();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"'x1' is not a valid integer value"});

    // "Imprimir" stops on it before anything is sent.
    carregarBitmap(imagem(QStringLiteral("foto.bmp")));
    esquecer();
    // The same conversion error stops the print before TempCommandSet is sent.
    m_pagina->btoImprimirBitmap->click();
    EXPECT_TRUE(m_lib.calls.isEmpty());
    EXPECT_EQ(m_host.boxTexts(), QStringList{"'x1' is not a valid integer value"});
}

// ----- the slot list and the preview -----

TEST_F(BitmapLogoTest, SlotsStopAtTheKindsLimit)
{
    // Non-volatile logos allow seven slots, and an eighth click shows one box and adds nothing.
    for (int i = 0; i < 7; ++i)
        s()->lblLogoClick();
    EXPECT_EQ(s()->getQuantidadeLogos(), 7);
    EXPECT_TRUE(m_host.boxes.isEmpty());
    s()->lblLogoClick();
    EXPECT_EQ(s()->getQuantidadeLogos(), 7);
    EXPECT_EQ(m_host.boxTexts(), QStringList{"It is not possible to add more logos"});

    // Volatile: the list is emptied, one slot at most, the print boxes hidden.
    esquecer();
    l()->rdbLogoDL->click();
    EXPECT_EQ(s()->getQuantidadeLogos(), 0);
    EXPECT_TRUE(s()->logo1->isHidden());
    EXPECT_TRUE(l()->chkImpressaoLogo1->isHidden());
    EXPECT_TRUE(l()->lblImpressaoLogo->isHidden());
    // The volatile kind caps a file at 16384 bytes and allows a single slot. Switching back to
    // non-volatile raises the cap to 307200 (300 x 1024) but keeps the slots.
    EXPECT_EQ(s()->maxTamanho, 16384);
    s()->lblLogoClick();
    s()->lblLogoClick();
    EXPECT_EQ(s()->getQuantidadeLogos(), 1);
    EXPECT_EQ(m_host.boxTexts(), QStringList{"It is not possible to add more logos"});

    l()->rdbLogoNV->click();
    EXPECT_EQ(s()->getQuantidadeLogos(), 1); // the slots stay
    EXPECT_EQ(s()->maxTamanho, 307200);
    EXPECT_FALSE(l()->chkImpressaoLogo7->isHidden());
}

TEST_F(BitmapLogoTest, RemovingASlotMovesTheLaterOnesUp)
{
    QStringList arquivos;
    for (int i = 1; i <= 4; ++i) {
        arquivos << imagem(QStringLiteral("logo%1.bmp").arg(i));
        adicionarLogo(arquivos.last());
    }
    EXPECT_EQ(l()->lblPosicao->text(), "1 of 4");
    esquecer();
    // Removing slot 2 of 4 moves files 3 and 4 up one place and hides the now-empty fourth slot
    // and its remove button.
    s()->remover2->clicked();
    EXPECT_EQ(ocupados(), (QStringList{arquivos[0], arquivos[2], arquivos[3]}));
    EXPECT_EQ(s()->logo2->text(), arquivos[2]);
    EXPECT_EQ(s()->logo3->text(), arquivos[3]);
    EXPECT_TRUE(s()->logo4->text().isEmpty());
    EXPECT_TRUE(s()->logo4->isHidden());
    EXPECT_TRUE(s()->remover4->isHidden());
    EXPECT_FALSE(s()->remover3->isHidden());
    EXPECT_EQ(l()->lblPosicao->text(), "1 of 3");
    EXPECT_TRUE(m_host.boxes.isEmpty());

    for (int i = 0; i < 3; ++i)
        s()->remover1->clicked();
    EXPECT_EQ(s()->getQuantidadeLogos(), 0);
    EXPECT_EQ(l()->lblPosicao->text(), "0 of 0");
    EXPECT_TRUE(l()->imgLogo->isHidden());
    // Removing from an empty list is a no-op.
    s()->remover1->clicked(); // nothing left: nothing happens
    EXPECT_EQ(s()->getQuantidadeLogos(), 0);
}

TEST_F(BitmapLogoTest, SlotsTheLibraryDoesNotFindAreDroppedAtTheNextRebuild)
{
    QStringList arquivos;
    for (int i = 1; i <= 4; ++i) {
        arquivos << imagem(QStringLiteral("logo%1.bmp").arg(i));
        adicionarLogo(arquivos.last());
    }
    esquecer();
    // Slots 1 and 3 are gone: asked about all four first, then removed lowest first.
    m_lib.script("VerifyFileExist", {0, 1, 0, 1});
    // No chooser answer is queued, so the chooser reads as cancelled and nothing is rebuilt or
    // asked.
    s()->carregarEnderecoLogo(4); // chooser cancelled: no rebuild
    EXPECT_TRUE(m_lib.calls.isEmpty());
    l()->visualizar();
    // All four slots are asked about before any is removed.
    EXPECT_EQ(m_lib.names(), QStringList(4, "VerifyFileExist"));
    EXPECT_EQ(ocupados(), (QStringList{arquivos[1], arquivos[3]}));
    EXPECT_EQ(l()->arquivosLogo, ocupados());
    EXPECT_EQ(l()->totalLogos, 2);
    EXPECT_EQ(l()->lblPosicao->text(), "1 of 2");
}

TEST_F(BitmapLogoTest, NavigationStepsThroughTheLogosAndStopsAtTheEnds)
{
    // Widths of 10, 20 and 30 pixels identify which logo the preview shows.
    for (int i = 1; i <= 3; ++i)
        adicionarLogo(imagem(QStringLiteral("logo%1.bmp").arg(i), 10 * i, 8));
    EXPECT_EQ(l()->posicaoLogo, 1);
    l()->lblAnteriorClick();
    EXPECT_EQ(l()->posicaoLogo, 1);
    EXPECT_EQ(l()->lblPosicao->text(), "1 of 3");
    l()->lblProximoClick();
    l()->lblProximoClick();
    EXPECT_EQ(l()->posicaoLogo, 3);
    EXPECT_EQ(l()->lblPosicao->text(), "3 of 3");
    EXPECT_EQ(l()->imgLogo->pixmap().width(), 30);
    l()->lblProximoClick();
    EXPECT_EQ(l()->posicaoLogo, 3);
    l()->lblAnteriorClick();
    EXPECT_EQ(l()->lblPosicao->text(), "2 of 3");
    EXPECT_EQ(l()->imgLogo->pixmap().width(), 20);

    // A slot added since the last rebuild: the next step rebuilds the preview instead.
    s()->lblLogoClick();
    m_lib.clear();
    m_lib.setDefault("VerifyFileExist", 1);
    l()->lblProximoClick();
    EXPECT_EQ(m_lib.count("VerifyFileExist"), 4);
}

TEST_F(BitmapLogoTest, SizeCheckAllowsTheLimitAndSumsInSixtyFourBits)
{
    // 200000 + 107200 = 307200, exactly the non-volatile cap, is allowed.
    adicionarLogo(arquivoDeTamanho("a.bmp", 200000));
    adicionarLogo(arquivoDeTamanho("b.bmp", 107200));
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join('|').toStdString();
    EXPECT_EQ(l()->lblPosicao->text(), "1 of 2");

    // Growing b.bmp by one byte brings the sum to 307201, which the next rebuild refuses with an
    // Information box.
    QFile c(arquivoDeTamanho("b.bmp", 107201));
    l()->visualizar();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"The files have more than300 kb, Remove one or more files."});
    EXPECT_EQ(m_host.boxes[0].type, Host::Information);

    // Two files of 2 GiB + 1 byte: a 32-bit sum would wrap round and pass.
    nova();
    adicionarLogo(arquivoDeTamanho("g1.bmp", (qint64(1) << 31) + 1));
    esquecer();
    adicionarLogo(arquivoDeTamanho("g2.bmp", (qint64(1) << 31) + 1));
    EXPECT_EQ(m_host.boxTexts(), QStringList{"The files have more than300 kb, Remove one or more files."});
    // sumSizes keeps the exact 64-bit total, 2^32 + 2, which a 32-bit sum would wrap round to 2.
    EXPECT_EQ(ImagePrinting::sumSizes({m_pasta.filePath("g1.bmp"), m_pasta.filePath("g2.bmp")}).total,
              (qint64(1) << 32) + 2);
}

// ----- upload and erase -----

TEST_F(BitmapLogoTest, UploadDefinesAllNvLogosInOneCallAfterTheProgressWindow)
{
    const QString a = imagem(QString::fromUtf8("marca ü.bmp"));
    const QString b2 = imagem(QStringLiteral("b.bmp"));
    adicionarLogo(a);
    adicionarLogo(b2);
    esquecer();
    l()->btoUpload->click();
    // Each slot is verified, then every non-volatile file is defined in one call that takes the
    // count, the paths and a final 6. Restore and the status check follow.
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "VerifyFileExist(" + a + ")", "VerifyFileExist(" + b2 + ")",
                                             "DefineNVBitmap(2, " + a + ", " + b2 + ", 6)", kRestore, kStatus}));
    // The call carries the encoded paths joined by '\n'.
    EXPECT_EQ(m_lib.calls[3].bytes, QFile::encodeName(a) + '\n' + QFile::encodeName(b2));
    // The progress window is shown once, ticking every 20 ms, and the earlier interval of 1 is put
    // back afterwards.
    EXPECT_EQ(m_progresso.mostras, QList<int>{20});
    EXPECT_EQ(m_progresso.intervalo(), 1); // the interval in force before is put back
    // A 500 ms wait and then a 3000 ms wait.
    EXPECT_EQ(m_host.waits, (QList<int>{500, 3000}));
    EXPECT_TRUE(m_host.boxes.isEmpty());

    // A failed definition says so.
    esquecer();
    m_lib.script("DefineNVBitmap", {-2});
    l()->btoUpload->click();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"File does not exists"});
    // Skipping set, two verifies and the define: a failed definition still restores and checks the
    // status.
    EXPECT_EQ(chamadasCurtas().mid(4), (QStringList{kRestore, kStatus}));
}

TEST_F(BitmapLogoTest, UploadOfTheDownloadedLogoAndUploadWithNothingToDefine)
{
    l()->rdbLogoDL->click();
    const QString a = imagem(QStringLiteral("dl.bmp"));
    adicionarLogo(a);
    esquecer();
    l()->btoUpload->click();
    // The volatile kind is defined from its single file with DefineDLBitmap.
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "VerifyFileExist(" + a + ")", "DefineDLBitmap(" + a + ")",
                                             kRestore, kStatus}));

    // No slot in use: "No logo loaded", nothing defined, no progress; the temporary mode is
    // still left and the state checked.
    s()->remover1->clicked();
    esquecer();
    l()->btoUpload->click();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"No logo loaded"});
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, kRestore, kStatus}));
    EXPECT_TRUE(m_progresso.mostras.isEmpty());

    // A slot file that cannot be opened for its size: the application's error box, nothing
    // defined, and the temporary mode is still left.
    ASSERT_TRUE(QDir(m_pasta.path()).mkdir("pasta.bmp"));
    // A folder named like a picture passes VerifyFileExist, since the recording library answers
    // success by default, but it cannot be opened to read its size.
    const QString pasta = m_pasta.filePath("pasta.bmp");
    s()->lblLogoClick();
    s()->enderecosLogo[0] = pasta;
    esquecer();
    l()->btoUpload->click();
    ASSERT_EQ(m_host.boxes.size(), 1);
    // The box carries the file-open error text, and the define call is never made.
    EXPECT_TRUE(m_host.boxes[0].text.startsWith("Cannot open file \"" + pasta + "\".")) << m_host.boxes[0].text.toStdString();
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "VerifyFileExist(" + pasta + ")", kRestore, kStatus}));
}

TEST_F(BitmapLogoTest, EraseNvLogosReportsAFailure)
{
    l()->btoClear->click();
    EXPECT_EQ(chamadasCurtas(), QStringList{"ClearNVBitmaps()"});
    EXPECT_TRUE(m_host.boxes.isEmpty());
    esquecer();
    m_lib.script("ClearNVBitmaps", {0});
    l()->btoClear->click();
    // A ClearNVBitmaps result of 0 adds the list of possible causes to the box.
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication problem\n" + kPossiveisCausas});
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));
}

// ----- printing logos -----

TEST_F(BitmapLogoTest, PrintingNvLogosByNumberReportsAnyFailure)
{
    // The logo radio hides the bitmap frame and shows the logo frame, and the print button then
    // prints logos.
    m_pagina->rdbLogo->click();
    EXPECT_TRUE(m_pagina->frmBitmap1->isHidden());
    EXPECT_FALSE(m_pagina->frmLogo1->isHidden());
    l()->chkImpressaoLogo2->setChecked(true);
    l()->chkImpressaoLogo5->setChecked(true);
    m_pagina->btoImprimirBitmap->click();
    // Each checked logo is printed by number with a second argument of 0. Temporary mode is
    // entered again for the feed, and each print is followed by a 200 ms wait.
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "PrintNVBitmap(2, 0)", "PrintNVBitmap(5, 0)", kSet, kFeedLogo,
                                             kRestore, kStatus}));
    EXPECT_EQ(m_host.waits, (QList<int>{200, 200}));
    EXPECT_TRUE(m_host.boxes.isEmpty());

    // Logo 2 fails, 5 prints: the failure is reported, nothing is fed.
    esquecer();
    // Logos 1, 2 and 5 are checked. The first print answers -1 and the second 1.
    m_lib.script("PrintNVBitmap", {-1, 1});
    l()->chkImpressaoLogo1->setChecked(true);
    m_pagina->btoImprimirBitmap->click();
    EXPECT_EQ(chamadasCurtas(),
              (QStringList{kSet, "PrintNVBitmap(1, 0)", "PrintNVBitmap(2, 0)", "PrintNVBitmap(5, 0)"}));
    // All three prints are still made, but no feed, restore or status check follows, and there is
    // one box. The first wait is 400 ms where the run before had 200.
    EXPECT_EQ(m_host.waits, (QList<int>{400, 200, 200}));
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Execution  Error"});

    // A failed feed send leaves the temporary mode at once, and again after it.
    esquecer();
    m_lib.script("ComandoTX", {0});
    m_pagina->btoImprimirBitmap->click();
    // After the three prints: a refused feed send restores once at once and again on the normal
    // way out.
    EXPECT_EQ(chamadasCurtas().mid(4), (QStringList{kSet, kFeedLogo, kRestore, kRestore, kStatus}));
}

TEST_F(BitmapLogoTest, PrintingWithNoNvLogoChosenShowsOnlyThatBox)
{
    m_pagina->rdbLogo->click();
    m_pagina->btoImprimirBitmap->click();
    // With no logo checked, only an Information box is shown and the library is not called.
    EXPECT_EQ(m_host.boxTexts(), QStringList{"No logo selected for printing"});
    EXPECT_EQ(m_host.boxes[0].type, Host::Information);
    EXPECT_TRUE(m_lib.calls.isEmpty());
}

TEST_F(BitmapLogoTest, PrintingTheDownloadedLogo)
{
    m_pagina->rdbLogo->click();
    l()->rdbLogoDL->click();
    m_pagina->btoImprimirBitmap->click();
    // The volatile logo is printed with PrintDLBitmap(0) and followed by the same feed sequence.
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "PrintDLBitmap(0)", kSet, kFeedLogo, kRestore, kStatus}));
    esquecer();
    m_lib.script("PrintDLBitmap", {0});
    m_pagina->btoImprimirBitmap->click();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"Communication Error"});
    // A result of 0 stops right after the print call, with no feed or restore.
    EXPECT_EQ(chamadasCurtas(), (QStringList{kSet, "PrintDLBitmap(0)"}));
}

// ----- the shared cut and feed buttons -----

TEST_F(BitmapLogoTest, CutAndFeedAreTheTextPagesOperations)
{
    TfrmImpressao texto;
    texto.ligar(&m_session);
    // The text page asks for its status check through this signal. Recording it as a call makes
    // its list comparable with this page's.
    QObject::connect(&texto, &TfrmImpressao::verificacaoStatusPedida,
                     [this] { m_lib.calls.append({QStringLiteral("verificarStatus"), {}, {}}); });
    // Both interface kinds and both results are run, for each of the feed, partial-cut and
    // full-cut buttons.
    for (const bool paralela : {false, true}) {
        m_pagina->definirInterfaceParalela(paralela);
        texto.definirInterfaceParalela(paralela);
        const std::pair<void (TfrmBitmapLogo::*)(), void (TfrmImpressao::*)()> pares[] = {
            {&TfrmBitmapLogo::btoFeedClick, &TfrmImpressao::btoFeedClick},
            {&TfrmBitmapLogo::btoCortaParcialClick, &TfrmImpressao::btoCortaParcialClick},
            {&TfrmBitmapLogo::btoCortaTotalClick, &TfrmImpressao::btoCortaTotalClick}};
        for (const auto &[nosso, doTexto] : pares) {
            for (const int resultado : {1, 0}) {
                esquecer();
                m_lib.setDefault("ComandoTX", resultado);
                m_lib.setDefault("AcionaGuilhotina", resultado);
                (texto.*doTexto)();
                const QStringList chamadasTexto = chamadasCurtas();
                const QStringList caixasTexto = m_host.boxTexts();
                const QList<int> esperasTexto = m_host.waits;
                esquecer();
                m_lib.setDefault("ComandoTX", resultado);
                m_lib.setDefault("AcionaGuilhotina", resultado);
                (m_pagina.get()->*nosso)();
                EXPECT_EQ(chamadasCurtas(), chamadasTexto);
                EXPECT_EQ(m_host.boxTexts(), caixasTexto);
                EXPECT_EQ(m_host.waits, esperasTexto);
                // A non-empty reference list rules out passing because both pages did nothing.
                EXPECT_FALSE(chamadasTexto.isEmpty());
            }
        }
    }
}

} // namespace
