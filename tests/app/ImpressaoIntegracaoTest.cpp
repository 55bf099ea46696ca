// The text page and the print and cut settings against the virtual printer: what the
// pages send is what the printer prints and keeps.
#include "commands/CommandSend.h"
#include "IntegracaoFixture.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmInfo.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class ImpressaoIntegracaoTest : public IntegracaoTest
{
protected:
    void conectar()
    {
        m_janela->frmConfiguracao1->btoAplicarUSB->click();
        concluir();
        esperarConectado();
        m_host.clear();
    }

    // Bands of rows holding ink; bands fewer than `juntar` blank rows apart are one (a line
    // of text and its underline).
    static int faixasDeTinta(const QImage &imagem, int juntar)
    {
        const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
        int faixas = 0;
        int ultimaComTinta = -1'000'000;
        for (int y = 0; y < cinza.height(); ++y) {
            const uchar *linha = cinza.constScanLine(y);
            bool tinta = false;
            for (int x = 0; x < cinza.width() && !tinta; ++x)
                tinta = linha[x] < 160;
            if (!tinta)
                continue;
            if (y - ultimaComTinta > juntar + 1)
                ++faixas;
            ultimaComTinta = y;
        }
        return faixas;
    }
};

TEST_F(ImpressaoIntegracaoTest, FormattedTwoLineTextPrintsTwoLines)
{
    conectar();
    m_janela->btoTabImpressao->click();
    concluir();
    TfrmImpressao *p = m_janela->frmImpressao1;
    p->chkFormatacaoNegrito->setChecked(true);
    p->chkFormatacaoSublinhado->setChecked(true);
    p->memTexto->setPlainText(QString::fromUtf8("Primeira linha\nSegunda linha, ação"));
    p->btoImprimirTexto->click();
    concluir();
    p->btoCortaTotal->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();

    const QString papel = esperarPapel();
    ASSERT_FALSE(papel.isEmpty()) << "the printer wrote no page";
    const QImage imagem(papel);
    ASSERT_FALSE(imagem.isNull()) << papel.toStdString();
    EXPECT_EQ(imagem.width(), 576); // factory paper width: 72 mm printable
    EXPECT_EQ(faixasDeTinta(imagem, 6), 2);

    // A feed and a partial cut make a page of their own: blank paper and the cut mark.
    p->btoFeed->click();
    concluir();
    p->btoCortaParcial->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    const QString corte = esperarPapel();
    ASSERT_FALSE(corte.isEmpty());
    EXPECT_EQ(faixasDeTinta(QImage(corte), 0), 1); // only the dashed mark below the paper's end
}

TEST_F(ImpressaoIntegracaoTest, TextFilesPrintWhateverLettersTheirNamesHave)
{
    conectar();
    m_janela->btoTabImpressao->click();
    concluir();
    // Latin-1 accents, other European letters, Greek, Chinese and an emoji: the file the
    // chooser returns is the file that is printed.
    const char *nomes[] = {"recibo de ação.txt", "smörgås.txt", "łódź.txt", "αβγ.txt", "收据.txt", "nota 🧾.txt"};
    TfrmImpressao *p = m_janela->frmImpressao1;
    for (const char *n : nomes) {
        SCOPED_TRACE(n);
        const QString nome = m_pasta.filePath(QString::fromUtf8(n));
        {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("um\ndois\ntres\n");
        }
        m_host.clear();
        m_host.fileAnswers = {nome};
        p->btTextFile->click();
        concluir();
        ASSERT_TRUE(p->btoImprimirTexto->isEnabled());
        p->btoImprimirTexto->click();
        concluir();
        p->btoCortaTotal->click();
        concluir();
        EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
        const QString papel = esperarPapel();
        ASSERT_FALSE(papel.isEmpty()) << "the printer wrote no page";
        EXPECT_EQ(faixasDeTinta(QImage(papel), 6), 3);
    }
}

TEST_F(ImpressaoIntegracaoTest, AppliedSettingsComeBackInTheConfiguration)
{
    conectar();
    TfrmConfiguracao *c = m_janela->frmConfiguracao1;
    c->cmbQualidade->setCurrentIndex(3); // "High"
    c->cmbLargura->setCurrentIndex(5);
    c->cmbPrioridade->setCurrentIndex(1);
    c->btoAplicarImpressao->click();
    concluir();
    c->EdtAjusteCorte->setText("40");
    c->btoAplicarAjusteCorte->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    EXPECT_EQ(c->btoAplicarAjusteCorte->text(), "Test");

    // Get config on the status page shows the intensity decoded.
    m_janela->btoTabInfo->click();
    concluir();
    m_janela->frmInfo1->btoImprimirConfig->click();
    concluir();
    const QStringList relatorio = m_janela->frmInfo1->Memo1->toPlainText().split(u'\n');
    EXPECT_TRUE(relatorio.contains("Intensity: High")) << relatorio.join(" | ").toStdString();
    // Width, priority and cut timing are not in the report: the reply itself holds them.
    QByteArray resposta;
    m_session->printer().run(
        nullptr, [](PrinterLibrary &lib, Host &host) { return CommandSend::queryPrintConfiguration(lib, host); },
        [&resposta](const QByteArray &r) { resposta = r; });
    concluir();
    ASSERT_EQ(resposta.size(), 34);
    EXPECT_EQ(quint8(resposta[11]), 3);  // intensity: High
    EXPECT_EQ(quint8(resposta[17]), 5);  // paper width index
    EXPECT_EQ(quint8(resposta[18]), 1);  // priority: quality
    EXPECT_EQ(quint8(resposta[21]), 40); // partial-cut timing
    m_janela->btoTabConfiguracao->click();
    concluir();

    // The cut test prints its pattern with a partial cut.
    c->btoAplicarAjusteCorte->click();
    concluir();
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
    const QString papel = esperarPapel();
    ASSERT_FALSE(papel.isEmpty()) << "the cut test printed nothing";
    EXPECT_EQ(QImage(papel).width(), 608); // 82.5 / 76 paper
    EXPECT_GE(faixasDeTinta(QImage(papel), 0), 4);
}

} // namespace
