/*
 * Logo page that keeps a TfrmIncluirLogo list of image files, previews them one at a time, and
 * uploads them as volatile or non-volatile logos. Printer work goes through
 * m_session->printer().run: the library first reports which listed paths exist. A completion
 * callback then drops missing entries, sums file sizes, checks the limits and shows the first
 * logo. Navigation keeps a 1-based posicaoLogo and a totalLogos that each arrow click compares
 * with the list count, so a changed list triggers a fresh preview. The NV and Volátil buttons set
 * the list's maxLogos and maxTamanho and show or hide the seven print checkboxes. ligar must be
 * called before any handler.
 */
#include "pages/TfrmLogo.h"

#include "pages/ClickLabel.h"
#include "pages/PageLayout.h"
#include "pages/TfrmIncluirLogo.h"
#include "LanguageTable.h"
#include "commands/Failure.h"
#include "commands/ImagePrinting.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/ProgressWindow.h"
#include "core/Session.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

TfrmLogo::TfrmLogo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmLogo"));
    setFixedSize(FrameWidth, FrameHeight);

    // The file list fills the left side; the preview, arrows and controls start at x = 322.
    frmIncluirLogo1 = new TfrmIncluirLogo(this);
    frmIncluirLogo1->setObjectName(QStringLiteral("frmIncluirLogo1"));
    frmIncluirLogo1->move(0, 0);

    // Preview: a sunken well that holds the image, with the position under it.
    auto *well = place<QFrame>(this, "", {322, 2, 206, 150});
    well->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    well->setBackgroundRole(QPalette::Base);
    well->setAutoFillBackground(true);
    // The image label stays hidden until visualizar finds at least one logo, and aposRemocao hides
    // it again when the list empties.
    imgLogo = place<QLabel>(well, "imgLogo", {2, 2, 202, 146});
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->hide();

    lblAnterior = place<ClickLabel>(this, "lblAnterior", {322, 158, 36, 24}, QStringLiteral("<<"));
    lblPosicao = place<QLabel>(this, "lblPosicao", {358, 158, 134, 24}, QStringLiteral("0 de 0"));
    lblPosicao->setAlignment(Qt::AlignCenter);
    lblProximo = place<ClickLabel>(this, "lblProximo", {492, 158, 36, 24}, QStringLiteral(">>"));
    for (ClickLabel *arrow : {lblAnterior, lblProximo}) {
        arrow->setAlignment(Qt::AlignCenter);
        QFont font = arrow->font();
        font.setBold(true);
        arrow->setFont(font);
    }

    // Logo kind and the memory operations.
    auto *kind = place<QGroupBox>(this, "", {540, 0, 166, 70});
    rdbLogoNV = place<QRadioButton>(kind, "rdbLogoNV", {12, 12, 148, 22},
                                    QStringLiteral("Não Volátil"));
    rdbLogoNV->setChecked(true);
    rdbLogoDL = place<QRadioButton>(kind, "rdbLogoDL", {12, 38, 148, 22},
                                    QStringLiteral("Volátil"));
    btoUpload = place<QPushButton>(this, "btoUpload", {540, 80, 166, 30},
                                   QStringLiteral("Upload"));
    btoClear = place<QPushButton>(this, "btoClear", {540, 116, 166, 30},
                                  QStringLiteral("Clear NV logos"));

    // Non-volatile logos to print.
    lblImpressaoLogo = place<QLabel>(this, "lblImpressaoLogo", {322, 196, 384, 22},
                                     QStringLiteral("Logos para impressão:"));
    // Pointers to the member pointers let the loop assign each field. Box i is named
    // chkImpressaoLogo(i+1) and sits at x = 322 + i*54, so box 7 spans 646 to 696.
    QCheckBox **boxes[] = {&chkImpressaoLogo1, &chkImpressaoLogo2, &chkImpressaoLogo3,
                           &chkImpressaoLogo4, &chkImpressaoLogo5, &chkImpressaoLogo6,
                           &chkImpressaoLogo7};
    for (int i = 0; i < 7; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        *boxes[i] = place<QCheckBox>(this, ("chkImpressaoLogo" + n).constData(),
                                     {322 + i * 54, 222, 50, 22}, QString::fromLatin1(n));
    }

    connect(lblProximo, &ClickLabel::clicked, this, &TfrmLogo::lblProximoClick);
    connect(lblAnterior, &ClickLabel::clicked, this, &TfrmLogo::lblAnteriorClick);
    connect(rdbLogoNV, &QRadioButton::clicked, this, &TfrmLogo::rdbLogoNVClick);
    connect(rdbLogoDL, &QRadioButton::clicked, this, &TfrmLogo::rdbLogoDLClick);
    connect(btoUpload, &QPushButton::clicked, this, &TfrmLogo::btoUploadClick);
    connect(btoClear, &QPushButton::clicked, this, &TfrmLogo::btoClearClick);
}

void TfrmLogo::ligar(Session *session)
{
    m_session = session;
    frmIncluirLogo1->ligar(session);
    // UniqueConnection keeps a second ligar call from connecting the signals twice, which would
    // run visualizar or aposRemocao twice per signal.
    connect(frmIncluirLogo1, &TfrmIncluirLogo::visualizacaoPedida, this, &TfrmLogo::visualizar,
            Qt::UniqueConnection);
    connect(frmIncluirLogo1, &TfrmIncluirLogo::slotRemovido, this, &TfrmLogo::aposRemocao,
            Qt::UniqueConnection);
}

// Returns the 1-based numbers of the ticked boxes, e.g. boxes 2 and 5 ticked gives {2, 5}.
QList<int> TfrmLogo::logosMarcados() const
{
    const QCheckBox *const boxes[] = {chkImpressaoLogo1, chkImpressaoLogo2, chkImpressaoLogo3, chkImpressaoLogo4,
                                      chkImpressaoLogo5, chkImpressaoLogo6, chkImpressaoLogo7};
    QList<int> marcados;
    for (int i = 0; i < 7; ++i)
        if (boxes[i]->isChecked())
            marcados << i + 1;
    return marcados;
}

QList<QByteArray> TfrmLogo::caminhosDaLista() const
{
    // The library opens each path as the file system's own bytes, whatever letters it holds.
    QList<QByteArray> caminhos;
    for (const QString &p : frmIncluirLogo1->enderecosEmUso())
        caminhos << QFile::encodeName(p);
    return caminhos;
}

// encontrados is in list order. For {true, false, false}, i = 1 removes slot 2 and removidos
// becomes 1, then i = 2 removes slot 3 - 1 = 2. Only removals that succeed shift later indices.
void TfrmLogo::verificaValidadeArquivos(const QList<bool> &encontrados)
{
    // Lowest first; each later slot has moved up by the slots already removed.
    int removidos = 0;
    for (int i = 0; i < encontrados.size(); ++i)
        if (!encontrados[i] && frmIncluirLogo1->removerSlot(i + 1 - removidos))
            ++removidos;
}

// Refreshes the arquivosLogo cache that mostrarLogo and verificaTamanhoArquivos read, so it must
// run after pruning. On failure the error box names the unreadable file and soma is left
// untouched.
bool TfrmLogo::somarArquivos(qint64 &soma)
{
    arquivosLogo = frmIncluirLogo1->enderecosEmUso();
    const ImagePrinting::SizeSum s = ImagePrinting::sumSizes(arquivosLogo);
    if (!s.ok()) {
        caixaErroAplicacao(m_session->host(),
                           QStringLiteral("Cannot open file \"%1\". %2").arg(s.unreadable, s.error));
        return false;
    }
    soma = s.total;
    return true;
}

void TfrmLogo::visualizar()
{
    const QList<QByteArray> caminhos = caminhosDaLista();
    m_session->printer().run(
        this, [caminhos](PrinterLibrary &lib, Host &) { return ImagePrinting::filesFound(lib, caminhos); },
        [this](const QList<bool> &encontrados) {
            verificaValidadeArquivos(encontrados);
            qint64 soma = 0;
            if (!somarArquivos(soma))
                return;
            const int n = frmIncluirLogo1->getQuantidadeLogos();
            // totalLogos is set here, before the size check, so arrow clicks compare against this
            // count even when the check fails.
            imgLogo->setVisible(n > 0);
            totalLogos = n;
            verificaTamanhoArquivos(soma);
        });
}

void TfrmLogo::mostrarLogo(int posicao)
{
    // The position is 1-based; value() gives an empty string for an out-of-range position, which
    // clears the image.
    const QString arquivo = arquivosLogo.value(posicao - 1);
    if (arquivo.isEmpty()) {
        imgLogo->clear();
        return;
    }
    QImageReader leitor(arquivo);
    leitor.setAutoTransform(true);
    QPixmap quadro = QPixmap::fromImage(leitor.read());
    const QSize area = imgLogo->size();
    // Only oversized images are scaled down, keeping their proportions; smaller ones show at
    // natural size, and an unreadable file yields a null pixmap that is set as-is.
    if (!quadro.isNull() && (quadro.width() > area.width() || quadro.height() > area.height()))
        quadro = quadro.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgLogo->setPixmap(quadro);
}

bool TfrmLogo::verificaTamanhoArquivos(qint64 soma)
{
    Host &host = m_session->host();
    // A non-empty text means the sum is over the limit: 307200 bytes in non-volatile mode and
    // 16384 in volatile mode.
    const QString excesso = ImagePrinting::sizeLimitText(soma, frmIncluirLogo1->maxTamanho);
    if (!excesso.isEmpty()) {
        mensagem(host, excesso, Host::Information);
        return false;
    }
    if (arquivosLogo.isEmpty() || !QFileInfo::exists(arquivosLogo.first())) {
        mensagem(host, translate(QString::fromLatin1(ImagePrinting::kNoLogoLoaded)), Host::Information);
        return false;
    }
    mostrarLogo(1);
    posicaoLogo = 1;
    // A total of 0 shows position 0; otherwise the view restarts at 1.
    lblPosicao->setText(ImagePrinting::positionText(totalLogos == 0 ? 0 : 1, totalLogos));
    return true;
}

// existentes is the count left after a removal; with logos remaining, the position resets to 1 but
// the shown image is not redrawn.
void TfrmLogo::aposRemocao(int existentes)
{
    if (existentes == 0) {
        lblPosicao->setText(ImagePrinting::positionText(0, 0));
        imgLogo->hide();
    } else {
        lblPosicao->setText(ImagePrinting::positionText(1, existentes));
    }
}

void TfrmLogo::lblProximoClick()
{
    const int n = frmIncluirLogo1->getQuantidadeLogos();
    // A list that changed since the last preview is re-validated from the start rather than
    // stepped through.
    if (n != totalLogos) {
        visualizar();
        return;
    }
    // There is no wrap-around: at the last logo the click does nothing.
    if (n == 0 || posicaoLogo >= n)
        return;
    ++posicaoLogo;
    mostrarLogo(posicaoLogo);
    lblPosicao->setText(ImagePrinting::positionText(posicaoLogo, n));
}

void TfrmLogo::lblAnteriorClick()
{
    const int n = frmIncluirLogo1->getQuantidadeLogos();
    if (n != totalLogos) {
        visualizar();
        return;
    }
    if (n == 0 || posicaoLogo <= 1)
        return;
    --posicaoLogo;
    mostrarLogo(posicaoLogo);
    lblPosicao->setText(ImagePrinting::positionText(posicaoLogo, n));
}

void TfrmLogo::rdbLogoNVClick()
{
    // Non-volatile mode allows seven logos up to 307200 bytes in total.
    frmIncluirLogo1->maxLogos = 7;
    frmIncluirLogo1->maxTamanho = 307200;
    lblImpressaoLogo->show();
    for (QCheckBox *b : {chkImpressaoLogo1, chkImpressaoLogo2, chkImpressaoLogo3, chkImpressaoLogo4,
                         chkImpressaoLogo5, chkImpressaoLogo6, chkImpressaoLogo7})
        b->show();
    m_naoVolatil = true;
}

void TfrmLogo::rdbLogoDLClick()
{
    // Leaving non-volatile mode with logos loaded empties the whole list by removing slot 1 until
    // removerSlot reports failure.
    if (m_naoVolatil && frmIncluirLogo1->getQuantidadeLogos() > 0) {
        while (frmIncluirLogo1->removerSlot(1)) {
        }
        aposRemocao(0);
    }
    frmIncluirLogo1->maxLogos = 1;
    frmIncluirLogo1->maxTamanho = 16384;
    // When the list was not emptied above, it is trimmed from the end down to the single logo
    // volatile mode allows.
    while (frmIncluirLogo1->getQuantidadeLogos() > 1)
        frmIncluirLogo1->removerSlot(frmIncluirLogo1->getQuantidadeLogos());
    lblImpressaoLogo->hide();
    for (QCheckBox *b : {chkImpressaoLogo1, chkImpressaoLogo2, chkImpressaoLogo3, chkImpressaoLogo4,
                         chkImpressaoLogo5, chkImpressaoLogo6, chkImpressaoLogo7})
        b->hide();
    m_naoVolatil = false;
}

void TfrmLogo::btoUploadClick()
{
    const QList<QByteArray> caminhos = caminhosDaLista();
    m_session->printer().run(
        this,
        [caminhos](PrinterLibrary &lib, Host &) {
            // The temporary command set is entered before the file check. The not-ready branch
            // below leaves it with TempCommandRestore.
            lib.TempCommandSet(0);
            return ImagePrinting::filesFound(lib, caminhos);
        },
        [this](const QList<bool> &encontrados) {
            verificaValidadeArquivos(encontrados);
            qint64 soma = 0;
            const bool pronto = somarArquivos(soma) && verificaTamanhoArquivos(soma);
            if (!pronto) {
                // Nothing to define: the temporary mode is left and the state checked.
                m_session->printer().run(
                    this, [](PrinterLibrary &lib, Host &) { lib.TempCommandRestore(); },
                    [this] { emit verificacaoStatusPedida(); });
                return;
            }
            // About one second of progress (50 ticks of 20 ms) before the definition.
            if (m_progresso)
                MostrarProgressoTemporizado(*m_progresso, 20);
            // The list is read again because verificaValidadeArquivos may have removed missing
            // entries since the paths were taken.
            const QList<QByteArray> definir = caminhosDaLista();
            const bool naoVolatil = rdbLogoNV->isChecked();
            m_session->printer().run(
                this,
                [definir, naoVolatil](PrinterLibrary &lib, Host &host) {
                    return ImagePrinting::defineLogos(lib, host, naoVolatil, definir);
                },
                [this](const int &resultado) {
                    // 1 is success; any other code is shown through resultText, falling back to
                    // the generic communication error when it has no text.
                    if (resultado != 1) {
                        const char *texto = ImagePrinting::resultText(resultado);
                        caixaErro(m_session->host(),
                                  translate(QString::fromLatin1(texto ? texto : Messages::kCommunicationError)));
                    }
                    // The status check follows every definition attempt, whether it succeeded or
                    // failed.
                    emit verificacaoStatusPedida();
                });
        });
}

void TfrmLogo::btoClearClick()
{
    m_session->printer().run(
        this,
        [](PrinterLibrary &lib, Host &host) {
            // The busy cursor is set inside the job and cleared in the completion callback,
            // whatever the result.
            host.setBusyCursor(true);
            return lib.ClearNVBitmaps();
        },
        [this](const int &resultado) {
            Host &host = m_session->host();
            host.setBusyCursor(false);
            // 1 means the logos were cleared; no message is shown.
            if (resultado == 1)
                return;
            caixaErro(host, translate(QString::fromLatin1(ImagePrinting::kCommunicationProblem)) + u'\n'
                                + translate(QString::fromLatin1(Messages::kPossibleCauses)));
        });
}
