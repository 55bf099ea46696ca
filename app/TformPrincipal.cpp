#include "app/TformPrincipal.h"

#include "core/DataFiles.h"
#include "core/Host.h"
#include "LanguageTable.h"
#include "commands/CommandSend.h"
#include "core/Mensagem.h"
#include "core/Monitor.h"
#include "core/PrinterLibrary.h"
#include "commands/PrinterStatus.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "Shape.h"
#include "core/Texto.h"
#include "Versao.h"

#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmInfo.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kLargura = 738;
constexpr int kAltura = 601;
constexpr int kTopoAbas = 177;
constexpr int kAlturaAbas = 28;
constexpr int kTopoPaginas = 209;
constexpr int kTopoBarra = 571;

QColor cor(quint32 colorRef)
{
    return GradientButton::fromColorRef(colorRef);
}

// The header shown until the branding picture is loaded: the window's own blues.
QPixmap cabecalhoDeProjeto()
{
    QPixmap p(kLargura, 175);
    QPainter pintor(&p);
    QLinearGradient g(0, 0, 0, 175);
    g.setColorAt(0, QColor(0x2B, 0x3E, 0x5C));
    g.setColorAt(1, QColor(0x6F, 0x86, 0xA8));
    pintor.fillRect(p.rect(), g);
    return p;
}

// The text of the error the window framework reports when a file cannot be read.
QString erroDeArquivo(const QString &arquivo, const QString &motivo)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::current().absoluteFilePath(arquivo), motivo);
}

} // namespace

TformPrincipal::TformPrincipal(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_session(session)
{
    setObjectName(QStringLiteral("formPrincipal"));
    montarJanela();
    ligarEncaminhamentos();
    FormCreate();
}

void TformPrincipal::ligarDialogos(QWidget *formIP, QWidget *formIPWLess)
{
    m_formIP = formIP;
    m_formIPWLess = formIPWLess;
}

// ----- window layout -----

void TformPrincipal::montarJanela()
{
    setFixedSize(kLargura, kAltura);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, cor(0x00E9DFDA));
    setPalette(pal);
    setAutoFillBackground(true);

    imgPrincipalQuorvane = new QLabel(this);
    imgPrincipalQuorvane->setObjectName(QStringLiteral("imgPrincipalQuorvane"));
    imgPrincipalQuorvane->setGeometry(0, 0, kLargura, 175);
    imgPrincipalQuorvane->setPixmap(cabecalhoDeProjeto());

    LB_PrinterID = new QLabel(this);
    LB_PrinterID->setObjectName(QStringLiteral("LB_PrinterID"));
    LB_PrinterID->setGeometry(520, 10, 210, 36);
    {
        QFont f = LB_PrinterID->font();
        f.setPointSize(18);
        f.setBold(true);
        LB_PrinterID->setFont(f);
        QPalette p = LB_PrinterID->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        LB_PrinterID->setPalette(p);
    }
    LB_PrinterID->hide();

    struct Aba
    {
        GradientButton **botao;
        const char *nome;
        QString texto;
        int largura;
    };
    const Aba abas[] = {
        {&btoTabImpressao, "btoTabImpressao", QStringLiteral("Impressão"), 94},
        {&btoBitmap, "btoBitmap", QStringLiteral("Bitmap && Logo"), 110},
        {&btoTabCodigoBarra, "btoTabCodigoBarra", QStringLiteral("Código de barras"), 124},
        {&btoTabConfiguracao, "btoTabConfiguracao", QStringLiteral("Configuração"), 110},
        {&btoTabInfo, "btoTabInfo", QStringLiteral("Status"), 76},
        {&btoTabOutros, "btoTabOutros", QStringLiteral("Comandos Adicionais"), 152},
        {&btoKanji, "btoKanji", QStringLiteral("Kanji"), 66},
    };
    int x = 0;
    for (const Aba &a : abas) {
        auto *b = new GradientButton(a.texto, this);
        b->setObjectName(QLatin1String(a.nome));
        b->setGeometry(x, kTopoAbas, a.largura, kAlturaAbas);
        b->setFocusPolicy(Qt::NoFocus);
        botaoInativo(b);
        *a.botao = b;
        x += a.largura + 1;
    }
    btoKanji->setEnabled(false);

    xpnDivisor = new QFrame(this);
    xpnDivisor->setObjectName(QStringLiteral("xpnDivisor"));
    xpnDivisor->setGeometry(0, kTopoAbas + kAlturaAbas, kLargura, 2);
    xpnDivisor->setAutoFillBackground(true);
    {
        QPalette p = xpnDivisor->palette();
        p.setColor(QPalette::Window, cor(0x00808080));
        xpnDivisor->setPalette(p);
    }

    frmImpressao1 = new TfrmImpressao(this);
    frmBitmap1 = new TfrmBitmapLogo(this);
    frmCodigoBarras1 = new TfrmCodigoBarras(this);
    frmConfiguracao1 = new TfrmConfiguracao(this);
    frmInfo1 = new TfrmInfo(this);
    frmOutros1 = new TfrmOutros(this);
    frmKanji1 = new TfrmKanji(this);
    const std::pair<QWidget *, const char *> paginas[] = {
        {frmImpressao1, "frmImpressao1"}, {frmBitmap1, "frmBitmap1"},
        {frmCodigoBarras1, "frmCodigoBarras1"}, {frmConfiguracao1, "frmConfiguracao1"},
        {frmInfo1, "frmInfo1"}, {frmOutros1, "frmOutros1"}, {frmKanji1, "frmKanji1"}};
    for (const auto &[pagina, nome] : paginas) {
        pagina->setObjectName(QLatin1String(nome));
        pagina->setGeometry(0, kTopoPaginas, kLargura, 362);
        pagina->hide();
    }
    frmConfiguracao1->ligar(&m_session, this);
    frmImpressao1->ligar(&m_session, this);
    frmInfo1->ligar(&m_session, this);
    // The Zigbee choice is not offered by this window.
    frmConfiguracao1->rdbZigbee->setEnabled(false);

    XiPanel1 = new QFrame(this);
    XiPanel1->setObjectName(QStringLiteral("XiPanel1"));
    XiPanel1->setGeometry(0, kTopoBarra, kLargura, kAltura - kTopoBarra);
    XiPanel1->setFrameShape(QFrame::StyledPanel);
    XiPanel1->setAutoFillBackground(true);
    {
        QPalette p = XiPanel1->palette();
        p.setColor(QPalette::Window, cor(0x00D9CCC4));
        XiPanel1->setPalette(p);
    }
    Image1 = new QLabel(XiPanel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(10, 7, 16, 16);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    Label1 = new QLabel(QStringLiteral("Desligado"), XiPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(32, 0, 690, kAltura - kTopoBarra);
    {
        QFont f = Label1->font();
        f.setBold(true);
        Label1->setFont(f);
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, QColor(0x9A, 0x1B, 0x1B));
        Label1->setPalette(p);
    }
}

void TformPrincipal::ligarEncaminhamentos()
{
    connect(btoTabImpressao, &QPushButton::clicked, this, &TformPrincipal::btoTabImpressaoClick);
    connect(btoBitmap, &QPushButton::clicked, this, &TformPrincipal::btoBitmapClick);
    connect(btoTabCodigoBarra, &QPushButton::clicked, this, &TformPrincipal::btoTabCodigoBarraClick);
    connect(btoTabConfiguracao, &QPushButton::clicked, this, &TformPrincipal::btoTabConfiguracaoClick);
    connect(btoTabInfo, &QPushButton::clicked, this, &TformPrincipal::btoTabInfoClick);
    connect(btoTabOutros, &QPushButton::clicked, this, &TformPrincipal::btoTabOutrosClick);
    connect(btoKanji, &QPushButton::clicked, this, &TformPrincipal::btoKanjiClick);

    auto clique = [this](QAbstractButton *b, void (TformPrincipal::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, slot);
    };
    clique(frmImpressao1->btoImprimirTexto, &TformPrincipal::frmImpressao1btoImprimirTextoClick);
    clique(frmImpressao1->btoFeed, &TformPrincipal::frmImpressao1btoFeedClick);
    clique(frmImpressao1->btoCortaParcial, &TformPrincipal::frmImpressao1btoCortaParcialClick);
    clique(frmImpressao1->btoCortaTotal, &TformPrincipal::frmImpressao1btoCortaTotalClick);
    clique(frmImpressao1->cbPrintFile, &TformPrincipal::frmImpressao1cbPrintFileClick);
    clique(frmImpressao1->btTextFile, &TformPrincipal::frmImpressao1btTextFileClick);
    clique(frmCodigoBarras1->btoImprimirBarra, &TformPrincipal::frmCodigoBarras1btoImprimirBarraClick);
    connect(frmCodigoBarras1->ComboBox1, &QComboBox::currentIndexChanged, this,
            &TformPrincipal::frmCodigoBarras1ComboBox1Change);
    clique(frmBitmap1->btoCortaParcial, &TformPrincipal::frmBitmap1btoCortaParcialClick);
    clique(frmBitmap1->btoCortaTotal, &TformPrincipal::frmBitmap1btoCortaTotalClick);
    clique(frmBitmap1->btoFeed, &TformPrincipal::frmBitmap1btoFeedClick);
    clique(frmBitmap1->frmBitmap1->btoCarregaBitmap, &TformPrincipal::frmBitmap1btoCarregaBitmapClick);

    TfrmConfiguracao *c = frmConfiguracao1;
    clique(c->btoAplicarUSB, &TformPrincipal::frmConfiguracao1btoAplicarUSBClick);
    clique(c->btoAplicarSerial, &TformPrincipal::frmConfiguracao1btoAplicarSerialClick);
    clique(c->BT_Refresh, &TformPrincipal::frmConfiguracao1BT_RefreshClick);
    clique(c->btoEthernet, &TformPrincipal::frmConfiguracao1btoEthernetClick);
    clique(c->btoProcurar, &TformPrincipal::frmConfiguracao1btoProcurarClick);
    clique(c->rdbEthernet, &TformPrincipal::frmConfiguracao1rdbEthernetClick);
    clique(c->rdbWireless, &TformPrincipal::frmConfiguracao1rdbEthernetClick);
    clique(c->rdbParalela, &TformPrincipal::frmConfiguracao1rdbParalelaClick);
    clique(c->rdbZigbee, &TformPrincipal::frmConfiguracao1rdbZigbeeClick);
    clique(c->RbConfig, &TformPrincipal::frmConfiguracao1RbConfigClick);
    clique(c->RbApplyWireless, &TformPrincipal::frmConfiguracao1RbApplyWirelessClick);
    clique(c->btoAplicarImpressao, &TformPrincipal::frmConfiguracao1btoAplicarImpressaoClick);
    clique(c->btoAplicarAjusteCorte, &TformPrincipal::frmConfiguracao1btoAplicarAjusteCorteClick);
    clique(c->RbLinguaAplicar, &TformPrincipal::frmConfiguracao1RbLinguaAplicarClick);
    clique(c->btoFirmware, &TformPrincipal::frmConfiguracao1btoFirmwareClick);
    clique(c->btoAtualizarFirm, &TformPrincipal::frmConfiguracao1btoAtualizarFirmClick);

    clique(frmInfo1->btoImprimirLog, &TformPrincipal::frmInfo1btoImprimirLogClick);
    clique(frmInfo1->btoImprimirConfig, &TformPrincipal::frmInfo1btoImprimirConfigClick);
    clique(frmOutros1->BT_OpenDrawer1, &TformPrincipal::frmOutros1BT_OpenDrawer1Click);
    clique(frmOutros1->BT_OpenDrawer2, &TformPrincipal::frmOutros1BT_OpenDrawer2Click);
    clique(frmOutros1->btoAplicarPainel, &TformPrincipal::frmOutros1btoAplicarPainelClick);
    clique(frmOutros1->btoAplicarSensor, &TformPrincipal::frmOutros1btoAplicarSensorClick);
    clique(frmOutros1->btoAplicarPOS, &TformPrincipal::frmOutros1btoAplicarPOSClick);
    clique(frmOutros1->btoImprimirConf, &TformPrincipal::frmOutros1btoImprimirConfClick);
    clique(frmOutros1->btoBuzzerAplicar, &TformPrincipal::frmOutros1btoBuzzerAplicarClick);
    clique(frmKanji1->btoSetKanji, &TformPrincipal::frmKanji1btoSetKanjiClick);
}

// ----- life cycle -----

QString TformPrincipal::versaoPrograma()
{
    return QStringLiteral("%1.%2.%3")
        .arg(VARNHOLT_VERSAO_MAIOR)
        .arg(VARNHOLT_VERSAO_MENOR)
        .arg(VARNHOLT_VERSAO_RELEASE);
}

void TformPrincipal::FormCreate()
{
    setWindowTitle(QStringLiteral("Quorvane Printers Reza Software v") + versaoPrograma());
    marcaAlternativa = false;

    TfrmConfiguracao *c = frmConfiguracao1;
    connect(&m_session.printer(), &PrinterThread::busyChanged, this, &TformPrincipal::definirOcupada);
    // Until the settings store provides the stored port, the design port is the one wanted.
    c->atualizarListaPortas(c->cmbPorta->currentText(), true, [this, c] {
        if (c->cmbPorta->count() > 0)
            c->cmbPorta->setCurrentIndex(0);
        portaInicial = c->cmbPorta->currentText();
    });
    if (c->cbZigbeePort->count() > 0)
        c->cbZigbeePort->setCurrentIndex(0);

    carregarConfiguracoes();
    statusAtivo = false;
    gavetaAtiva = false;
    bitmapCarregado = false;
    criarMonitores();
    iniciarLogos();

    mostrarIndicador(false);
    frmKanji1->rbdJISGB2312->resize(247, frmKanji1->rbdJISGB2312->height());
    frmKanji1->rbdSHIFTJISEUCCN->resize(247, frmKanji1->rbdSHIFTJISEUCCN->height());
    c->kanjiSuportado = false;

    aplicarMarca();
}

void TformPrincipal::aplicarMarca()
{
    const QString kCabecalho = DataFiles::find(QStringLiteral("varnholtrx5500.jpg"));
    const QString kIcone = DataFiles::find(QStringLiteral("varnholt.ico"));

    // A branding file that cannot be read is reported like any unhandled file error, and
    // the branding steps after it are not made.
    auto carregar = [this](const QString &arquivo, QImage *imagem) {
        if (!QFileInfo::exists(arquivo)) {
            caixaErroAplicacao(m_session.host(), erroDeArquivo(arquivo, QStringLiteral("No such file or directory.")));
            return false;
        }
        QImageReader leitor(arquivo);
        if (!leitor.read(imagem)) {
            caixaErroAplicacao(m_session.host(), erroDeArquivo(arquivo, leitor.errorString() + u'.'));
            return false;
        }
        return true;
    };
    QImage cabecalho, icone;
    if (!carregar(kCabecalho, &cabecalho))
        return;
    imgPrincipalQuorvane->setPixmap(QPixmap::fromImage(cabecalho));
    if (!carregar(kIcone, &icone))
        return;
    setWindowIcon(QIcon(QPixmap::fromImage(icone)));

    setWindowTitle(QStringLiteral("Varnholt Printers Reza Software") + QStringLiteral(" v") + versaoPrograma());

    TfrmConfiguracao *c = frmConfiguracao1;
    c->rdbParalela->hide();
    c->rdbZigbee->hide();
    c->rdbWireless->show();
    c->rdbWireless->move(c->rdbParalela->x(), c->rdbWireless->y());

    marcaAlternativa = true;

    LB_PrinterID->setAttribute(Qt::WA_TranslucentBackground);
    LB_PrinterID->setAutoFillBackground(false);
    QPalette p = LB_PrinterID->palette();
    p.setColor(QPalette::WindowText, cor(0x00F0CAA6));
    LB_PrinterID->setPalette(p);
    LB_PrinterID->move(420, 2);

    c->RD_OP_RX7300->setText(QStringLiteral("RX7300"));
    c->RD_OP_RX7100->setText(QStringLiteral("RX5500"));
}

void TformPrincipal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (QScreen *tela = screen()) {
        QRect moldura = frameGeometry();
        moldura.moveCenter(tela->availableGeometry().center());
        move(moldura.topLeft());
    }
    FormShow();
}

void TformPrincipal::FormShow()
{
    for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap, btoKanji})
        b->setEnabled(false);
    btoTabConfiguracao->setEnabled(true);

    TfrmConfiguracao *c = frmConfiguracao1;
    c->show();
    c->GroupPrinting->hide();
    if (c->cmbPorta->currentText().isEmpty() && c->cmbPorta->count() > 0)
        c->cmbPorta->setCurrentIndex(0);

    c->btoFirmware->setEnabled(true);
    c->btoAtualizarFirm->setEnabled(true);
    c->GroupFirmware->show();
    c->GroupFirmware->setEnabled(true);
    c->GroupIP->hide();

    btoTabConfiguracao->click();

    if (c->cbLanguage->count() == 0) {
        c->preencherListaIdiomas();
        c->btoApplyLanguageClick();
    }
    c->traduzir();
}

void TformPrincipal::closeEvent(QCloseEvent *event)
{
    // The port is closed by a job after every job already posted: the window goes once it is.
    if (!m_fechamentoIniciado) {
        m_fechamentoIniciado = true;
        FormClose();
    }
    if (m_portaFechada)
        event->accept();
    else
        event->ignore();
}

void TformPrincipal::FormClose()
{
    QComboBox *porta = frmConfiguracao1->cmbPorta;
    if (!portaValida(porta->currentText()))
        porta->setEditText(portaInicial);
    salvarConfiguracoes();
    salvarIdioma();
    // No worker reads the printer once its port is closed.
    for (Monitor *m : {ThreadStatus2, ThreadStatusGaveta, ThreadVerificaBusy})
        if (m)
            m->suspend();
    m_session.printer().runLast(
        this, [](PrinterLibrary &lib, Host &) { return lib.FechaPorta(); },
        [this](int r) {
            if (r == 0)
                caixaErro(m_session.host(), translate(QStringLiteral("Error on close port")));
            m_portaFechada = true;
            // Closing was put off until now (not when the job ran at once, inline).
            if (isVisible())
                QTimer::singleShot(0, this, [this] { close(); });
        });
}

// ----- busy window -----

void TformPrincipal::definirOcupada(bool ocupada)
{
    if (ocupada == m_ocupada)
        return;
    m_ocupada = ocupada;
    if (ocupada)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TformPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    // Input meant for this window's controls waits until the operator's job has ended; boxes
    // and choosers the job opens are windows of their own and keep theirs.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride: {
        auto *w = qobject_cast<QWidget *>(watched);
        if (m_ocupada && w && w->window() == this)
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ----- page buttons -----

QList<GradientButton *> TformPrincipal::botoesDePagina() const
{
    return {btoTabImpressao, btoBitmap, btoTabCodigoBarra, btoTabConfiguracao, btoTabInfo, btoTabOutros, btoKanji};
}

void TformPrincipal::botaoAtivo(GradientButton *botao)
{
    botao->setLook({cor(0x00FFFFFF), cor(0x00808080), cor(0x00C0C0C0), cor(0x00808080), cor(0x00C0C0C0),
                    cor(0x00808080)});
}

void TformPrincipal::botaoInativo(GradientButton *botao)
{
    botao->setLook({cor(0x00000000), cor(0x00D0B9AE), cor(0x00FFFFFF), cor(0x00BE9D8F), cor(0x00BE9D8F),
                    cor(0x00FFFFFF)});
}

QWidget *TformPrincipal::paginaNaFrente() const
{
    for (QWidget *p : {static_cast<QWidget *>(frmImpressao1), static_cast<QWidget *>(frmBitmap1),
                       static_cast<QWidget *>(frmCodigoBarras1), static_cast<QWidget *>(frmConfiguracao1),
                       static_cast<QWidget *>(frmInfo1), static_cast<QWidget *>(frmOutros1),
                       static_cast<QWidget *>(frmKanji1)})
        if (!p->isHidden())
            return p;
    return nullptr;
}

void TformPrincipal::trocarPagina(GradientButton *botao, QWidget *pagina)
{
    if (pagina != frmInfo1 && !frmInfo1->isHidden())
        frmInfo1->FrameExit();
    for (GradientButton *b : botoesDePagina()) {
        if (b == botao)
            botaoAtivo(b);
        else
            botaoInativo(b);
    }
    for (QWidget *p : {static_cast<QWidget *>(frmImpressao1), static_cast<QWidget *>(frmBitmap1),
                       static_cast<QWidget *>(frmCodigoBarras1), static_cast<QWidget *>(frmConfiguracao1),
                       static_cast<QWidget *>(frmInfo1), static_cast<QWidget *>(frmOutros1),
                       static_cast<QWidget *>(frmKanji1)})
        p->setVisible(p == pagina);
    pagina->raise();
    xpnDivisor->raise();
    XiPanel1->raise();
}

template<typename F>
void TformPrincipal::comAmpulheta(F acao)
{
    m_session.host().setBusyCursor(true);
    acao();
    // The hourglass goes once every job the action posted has shown its outcome.
    m_session.printer().run(this, [](PrinterLibrary &, Host &) {}, [this] { m_session.host().setBusyCursor(false); });
}

void TformPrincipal::btoTabImpressaoClick()
{
    pararMonitores();
    trocarPagina(btoTabImpressao, frmImpressao1);
    TfrmImpressao *p = frmImpressao1;
    p->chkFormatado->move(p->chkFormatado->x(), 36);
    p->chkKanji->move(p->chkKanji->x(), 36);
    p->gpbTipoImpressao->move(p->gpbTipoImpressao->x(), 57);
    p->gpbTipoFormatacao->move(p->gpbTipoFormatacao->x(), 57);
    p->btoImprimirTexto->setEnabled(!p->memTexto->toPlainText().isEmpty());
    if (p->cbPrintFile->isChecked())
        p->cbPrintFileClick();
}

void TformPrincipal::btoBitmapClick()
{
    pararMonitores();
    trocarPagina(btoBitmap, frmBitmap1);
}

void TformPrincipal::btoTabCodigoBarraClick()
{
    pararMonitores();
    trocarPagina(btoTabCodigoBarra, frmCodigoBarras1);
}

void TformPrincipal::btoTabConfiguracaoClick()
{
    pararMonitores();
    trocarPagina(btoTabConfiguracao, frmConfiguracao1);
}

void TformPrincipal::btoTabInfoClick()
{
    m_session.host().setBusyCursor(true);
    if (frmInfo1->btoStatusAtualizar->text() == translate(QStringLiteral("Deactivate")))
        frmInfo1->btoStatusAtualizar->click();
    trocarPagina(btoTabInfo, frmInfo1);
    gambiInfo();
    frmInfo1->Memo1->clear();
    frmInfo1->btoImprimirLog->setEnabled(!frmConfiguracao1->rdbParalela->isChecked());
    m_session.host().setBusyCursor(false);
}

void TformPrincipal::btoTabOutrosClick()
{
    pararMonitores();
    trocarPagina(btoTabOutros, frmOutros1);
    if (frmConfiguracao1->kanjiSuportado)
        consultarConjuntoComandosOutros();
    // The page's own entry routine runs here once the additional commands are in place.
}

void TformPrincipal::btoKanjiClick()
{
    pararMonitores();
    trocarPagina(btoKanji, frmKanji1);
    consultarConjuntoComandosKanji();
}

// ----- routines of the monitors, the settings store and the logo slots -----

void TformPrincipal::pararMonitores()
{
    m_session.host().setBusyCursor(true);
    if (frmInfo1->btoStatusAtualizar->text() == translate(QStringLiteral("Deactivate")))
        frmInfo1->btoStatusAtualizar->click();
    if (ThreadVerificaBusy && ThreadVerificaBusy->isRunning())
        ThreadVerificaBusy->suspend();
    m_session.host().setBusyCursor(false);
}

void TformPrincipal::gambiInfo()
{
    TfrmInfo *p = frmInfo1;
    p->btoStatusAtualizar->setText(translate(QStringLiteral("Activate")));
    p->lblInfoErros->hide();
    statusAtivo = false;
    p->lblLigadoDesligado->setText(translate(QStringLiteral("off")));
    for (Shape *forma : p->formas())
        forma->setBrushColor(TfrmInfo::IdleShapeColor);
    const std::pair<QLabel *, const char *> rotulos[] = {
        {p->lblOnlineOffline, "Off-Line"},           {p->lblPapelOkInterferenciaFimSem, "Without paper"},
        {p->lblTampaOkAberta, "Opened cover"},       {p->lblTemperaturaNormalAlta, "High temperature"},
        {p->lblGuilhotinaOkErro, "Cutter error"},
    };
    for (const auto &[rotulo, chave] : rotulos) {
        rotulo->setText(translate(QLatin1String(chave)));
        QPalette pal = rotulo->palette();
        pal.setColor(QPalette::WindowText, TfrmInfo::IdleLabelColor);
        rotulo->setPalette(pal);
    }
    p->btoStatusAtualizar->click();
}

void TformPrincipal::criarMonitores()
{
    ThreadStatus2 = new Monitor(QStringLiteral("ThreadStatus2"), 1000, [this] { lerStatusImpressora(); }, this);
    // On a network link the printer is read every other second: the extra second is rested
    // before each read, as part of the worker's sleep rather than a wait inside the step, so
    // the window keeps taking input meanwhile.
    ThreadStatus2->setPauseBefore([this] { return parametrosConexao().tipo == TipoInterface::Rede ? 1000 : 0; });
    ThreadStatusGaveta = new Monitor(QStringLiteral("ThreadStatusGaveta"), 500, [this] { lerStatusGaveta(); }, this);
}

void TformPrincipal::carregarConfiguracoes()
{
    // Loads the operator's stored choices into the pages; comes with the settings store.
}

void TformPrincipal::salvarConfiguracoes()
{
    // Saves the operator's choices; comes with the settings store.
}

void TformPrincipal::salvarIdioma()
{
    // Saves the language flags; comes with the settings store.
}

void TformPrincipal::iniciarLogos()
{
    // Prepares the logo slots (7 logos, 307200 bytes); comes with the logo management.
}

void TformPrincipal::consultarConjuntoComandosOutros()
{
    // Selects the page's command-set radio from the printer's answer; comes with the
    // additional commands.
}

void TformPrincipal::consultarConjuntoComandosKanji()
{
    // Enables the kanji Apply from the printer's command set; comes with the kanji settings.
}

// ----- printer state: post-command check, busy check, worker steps -----

void TformPrincipal::verificarStatus()
{
    m_session.printer().run(
        this, [](PrinterLibrary &lib, Host &host) { return PrinterStatus::postCommandCheck(lib, host); },
        [this](const PrinterStatus::PostCommand &r) {
            if (r.showIndicator())
                Label1->setText(translate(r.textKey));
            mostrarIndicador(r.showIndicator());
        });
}

void TformPrincipal::verificaBusy()
{
    const quint64 geracao = ThreadVerificaBusy ? ThreadVerificaBusy->generation() : 0;
    m_session.printer().poll(
        QStringLiteral("busy"), this, [](PrinterLibrary &lib, Host &host) { return PrinterStatus::checkBusy(lib, host); },
        [this, geracao](const PrinterStatus::BusyCheck &b) {
            if (ThreadVerificaBusy && !ThreadVerificaBusy->isCurrent(geracao))
                return;
            mostrarBusy(b);
        });
}

void TformPrincipal::mostrarBusy(const PrinterStatus::BusyCheck &b)
{
    if (b.showIndicator())
        Label1->setText(translate(b.textKey));
    mostrarIndicador(b.showIndicator());

    const bool pronto = b.enableCommandPages();
    if (pronto)
        frmConfiguracao1->kanjiSuportado = b.kanjiSupported;
    btoKanji->setEnabled(pronto && b.kanjiSupported);
    for (GradientButton *aba : {btoTabOutros, btoTabCodigoBarra, btoBitmap, btoTabImpressao})
        aba->setEnabled(pronto);
    TfrmConfiguracao *c = frmConfiguracao1;
    for (QWidget *grupo : {static_cast<QWidget *>(c->GroupPrinting), static_cast<QWidget *>(c->gbPartialCutAdjust),
                           static_cast<QWidget *>(c->GroupFirmware), static_cast<QWidget *>(frmInfo1->GroupBox1)})
        grupo->setEnabled(pronto);
    btoTabInfo->setEnabled(b.enableStatusTab());
}

void TformPrincipal::iniciarVerificacaoBusy()
{
    struct Inicio
    {
        PrinterStatus::BusyCheck busy;
        bool kanji = false;
    };
    m_session.printer().run(
        this,
        [](PrinterLibrary &lib, Host &host) {
            host.setBusyCursor(true);
            Inicio r;
            r.busy = PrinterStatus::checkBusy(lib, host);
            if (r.busy.result == PrinterStatus::BusyCheck::Ready)
                r.kanji = CommandSend::queryKanjiSupport(lib, host);
            return r;
        },
        [this](const Inicio &r) {
            mostrarBusy(r.busy);
            if (r.busy.result == PrinterStatus::BusyCheck::Ready) {
                frmConfiguracao1->kanjiSuportado = r.kanji;
                btoKanji->setEnabled(r.kanji);
                if (ThreadVerificaBusy && ThreadVerificaBusy->isRunning())
                    ThreadVerificaBusy->suspend();
            } else if (r.busy.result == PrinterStatus::BusyCheck::PrinterError) {
                if (!ThreadVerificaBusy)
                    ThreadVerificaBusy =
                        new Monitor(QStringLiteral("ThreadVerificaBusy"), 500, [this] { verificaBusy(); }, this);
                ThreadVerificaBusy->resume();
            }
            m_session.host().setBusyCursor(false);
        });
}

void TformPrincipal::lerStatusImpressora()
{
    const TfrmConfiguracao *c = frmConfiguracao1;
    // The rest before a read on a network link is the worker's (criarMonitores).
    const PrinterStatus::Interface interface =
        c->rdbParalela->isChecked() ? PrinterStatus::Interface::Parallel : PrinterStatus::Interface::Other;
    const quint64 geracao = ThreadStatus2->generation();
    m_session.printer().poll(
        QStringLiteral("status"), this,
        [interface](PrinterLibrary &lib, Host &host) {
            const PrinterStatus::StatusPage leitura = PrinterStatus::readStatusPage(lib, host, interface);
            // An unanswered read rests a moment before the worker's next period.
            if (!leitura.answered)
                host.wait(100);
            return leitura;
        },
        [this, geracao](const PrinterStatus::StatusPage &leitura) {
            if (!ThreadStatus2->isCurrent(geracao))
                return;
            frmInfo1->mostrarStatus(leitura);
        });
}

void TformPrincipal::lerStatusGaveta()
{
    const quint64 geracao = ThreadStatusGaveta->generation();
    m_session.printer().poll(
        QStringLiteral("drawer"), this, [](PrinterLibrary &lib, Host &) { return PrinterStatus::readDrawer(lib); },
        [this, geracao](int r) {
            if (!ThreadStatusGaveta->isCurrent(geracao))
                return;
            frmOutros1->LB_DrawerStatus->setText(
                translate(PrinterStatus::drawerTextKey(r, frmOutros1->OP_PinOpen->isChecked())));
            frmOutros1->lblGavetaStatus->setText(
                translate(PrinterStatus::drawerTextKey(r, frmOutros1->rbPinOpen->isChecked())));
        });
}

Monitor &TformPrincipal::threadStatus()
{
    return *ThreadStatus2;
}

bool TformPrincipal::statusLigado() const
{
    return statusAtivo;
}

void TformPrincipal::definirStatusAtivo(bool ativo)
{
    statusAtivo = ativo;
}

Monitor &TformPrincipal::threadStatusGaveta()
{
    return *ThreadStatusGaveta;
}

// ----- services for the pages -----

void TformPrincipal::mostrarIndicador(bool visivel)
{
    Label1->setVisible(visivel);
    Image1->setVisible(visivel);
}

void TformPrincipal::repintar()
{
    update();
}

bool TformPrincipal::interfaceParalela() const
{
    return frmConfiguracao1->rdbParalela->isChecked();
}

void TformPrincipal::habilitarLeituraLog(bool habilitar)
{
    frmInfo1->Memo1->setEnabled(habilitar);
    frmInfo1->btoImprimirLog->setEnabled(habilitar);
}

void TformPrincipal::abrirDialogoRede(bool semFio)
{
    QWidget *dialogo = semFio ? m_formIPWLess : m_formIP;
    if (!dialogo)
        return;
    if (dialogo->isVisible()) {
        dialogo->raise();
        dialogo->activateWindow();
        dialogo->setFocus();
        return;
    }
    if (auto *d = qobject_cast<QDialog *>(dialogo)) {
        d->exec();
    } else {
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->show();
    }
}

// ----- connection -----

ParametrosConexao TformPrincipal::parametrosConexao() const
{
    const TfrmConfiguracao *c = frmConfiguracao1;
    ParametrosConexao p;
    if (c->rdbSerial->isChecked())
        p.tipo = TipoInterface::Serial;
    else if (c->rdbParalela->isChecked())
        p.tipo = TipoInterface::Paralela;
    else if (c->rdbUsb->isChecked())
        p.tipo = TipoInterface::Usb;
    else if (c->rdbEthernet->isChecked() || c->rdbWireless->isChecked())
        p.tipo = TipoInterface::Rede;
    else if (c->rdbZigbee->isChecked())
        p.tipo = TipoInterface::Zigbee;
    p.portaSerial = c->cmbPorta->currentText();
    p.taxaSerial = c->cmbTaxaTransmissao->currentText();
    p.flowControl = c->cmbFlowControl->currentText();
    p.portaParalela = c->cmbParalela->currentText();
    p.spp = c->cbSPP->isChecked();
    p.portaUsb = c->cmbUSB->currentText();
    p.enderecoIp = c->EdtIPConf1->text() + u'.' + c->EdtIPConf2->text() + u'.' + c->EdtIPConf3->text() + u'.'
                   + c->EdtIPConf4->text();
    p.portaZigbee = c->cbZigbeePort->currentText();
    p.taxaZigbee = c->cbZigbeeRate->currentText();
    p.mac2 = c->eZigbeeMac2->text();
    p.mac1 = c->eZigbeeMac1->text();
    p.mac0 = c->eZigbeeMac0->text();
    return p;
}

void TformPrincipal::estadoDesconectado()
{
    frmInfo1->lblGuilhotinaOkErro->show();
    frmInfo1->shpGuilhotinaOkErro->show();
    for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap, btoKanji})
        b->setEnabled(false);
    btoTabConfiguracao->setEnabled(true);
    TfrmConfiguracao *c = frmConfiguracao1;
    c->GroupPrinting->hide();
    c->GroupFirmware->hide();
    c->GroupIP->hide();
    c->gbPartialCutAdjust->hide();
    repintar();
}

void TformPrincipal::abrirConexao(bool mostrarErros, bool pularDeteccao, std::function<void(bool)> depois)
{
    estadoDesconectado();

    const ParametrosConexao p = parametrosConexao();
    TfrmConfiguracao *c = frmConfiguracao1;

    // An address the check refuses, or no interface chosen, opens no port: the connect
    // has failed, and nothing of a connected printer is shown or detected.
    const bool semInterface = p.tipo == TipoInterface::Nenhuma;
    const bool enderecoRecusado = p.tipo == TipoInterface::Rede && !IsValidIpText(p.enderecoIp);
    const bool portaTentada = !semInterface && !enderecoRecusado;
    if (portaTentada && p.tipo == TipoInterface::Paralela) {
        frmInfo1->lblGuilhotinaOkErro->hide();
        frmInfo1->shpGuilhotinaOkErro->hide();
    }

    struct Resultado
    {
        int r = 0;
        QString portaVirtual;
        bool detectado = false;
        Conexao::Deteccao deteccao;
    };
    Session &sessao = m_session;
    m_session.printer().run(
        this,
        [p, portaTentada, enderecoRecusado, mostrarErros, pularDeteccao, &sessao](PrinterLibrary &lib, Host &host) {
            Conexao conexao(lib, host, sessao);
            conexao.iniciar();
            Resultado out;
            if (enderecoRecusado)
                mensagem(host, translate(QStringLiteral("Enter a valid IP Address.")), Host::Error);
            if (portaTentada) {
                const Conexao::Abertura a = conexao.abrir(p);
                out.r = a.resultado;
                out.portaVirtual = a.portaVirtual;
            }
            if (out.r > 0) {
                conexao.concluirSucesso();
            } else {
                if (portaTentada && mostrarErros) {
                    host.setBusyCursor(false);
                    if (p.tipo == TipoInterface::Usb)
                        mensagem(host,
                                 translate(QStringLiteral("USB Initialization Port Error.")) + u'\n'
                                     + translate(QStringLiteral("Turn printer ON or reset it. Then try it again"))
                                     + u'\n',
                                 Host::Error);
                    else
                        mensagem(host, translate(QStringLiteral("Initialization port error")), Host::Error);
                }
                sessao.portaAberta = false;
            }
            if (!pularDeteccao && portaTentada) {
                out.detectado = true;
                out.deteccao = conexao.detectar(p.flowControl);
            }
            return out;
        },
        [this, c, enderecoRecusado, depois](const Resultado &out) {
            if (enderecoRecusado)
                c->EdtIPConf1->setFocus();
            if (out.r > 0) {
                if (!out.portaVirtual.isEmpty())
                    c->cmbPorta->setEditText(out.portaVirtual);
                for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap,
                                          btoTabConfiguracao})
                    b->setEnabled(true);
                c->GroupPrinting->show();
                c->gbPartialCutAdjust->show();
            }
            c->GroupFirmware->show();
            repintar();
            if (out.detectado)
                aplicarModelo(out.deteccao);
            if (depois)
                depois(out.r > 0);
        });
}

void TformPrincipal::aplicarModelo(const Conexao::Deteccao &d)
{
    TfrmConfiguracao *c = frmConfiguracao1;
    c->RD_OP_RX7100->setEnabled(true);
    c->RD_OP_RX7300->setEnabled(true);
    LB_PrinterID->clear();

    static const QStringList kLarguras7 = {
        QStringLiteral("58 / 48"), QStringLiteral("76 / 72"), QStringLiteral("80 / 72"), QStringLiteral("80 / 76"),
        QStringLiteral("82.5 / 72"), QStringLiteral("82.5 / 76"), QStringLiteral("82.5 / 80")};
    static const QStringList kLarguras10 =
        kLarguras7 + QStringList{QStringLiteral("76 / 64"), QStringLiteral("80 / 64"), QStringLiteral("82.5 / 64")};

    const int larguraEscolhida = c->cmbLargura->currentIndex();
    c->cmbLargura->clear();
    if (d.rx7300) {
        LB_PrinterID->setText(QStringLiteral("RX7300"));
        frmOutros1->gpbGaveta->hide();
        frmOutros1->PN_Drawer->show();
        frmInfo1->btoImprimirLog->hide();
        frmInfo1->btoImprimirConfig->move(105, frmInfo1->btoImprimirConfig->y());
        c->RD_OP_RX7300->setChecked(true);
        c->RD_OP_RX7300->setEnabled(false);
        c->RD_OP_RX7100->setEnabled(false);
        c->cmbLargura->addItems(kLarguras7);
        c->rdbZigbee->setEnabled(false);
    } else {
        LB_PrinterID->setText(marcaAlternativa ? QStringLiteral("RX5500") : QStringLiteral("RX-7100 TH"));
        frmOutros1->gpbGaveta->show();
        frmOutros1->PN_Drawer->hide();
        frmInfo1->btoImprimirConfig->move(25, frmInfo1->btoImprimirConfig->y());
        frmInfo1->btoImprimirLog->show();
        c->RD_OP_RX7100->setChecked(true);
        c->RD_OP_RX7100->setEnabled(true);
        c->RD_OP_RX7300->setEnabled(true);
        c->rdbParalela->setEnabled(true);
        c->cmbLargura->addItems(kLarguras10);
    }
    // A remembered position the new list does not have selects nothing.
    c->cmbLargura->setCurrentIndex(larguraEscolhida < c->cmbLargura->count() ? larguraEscolhida : -1);
    LB_PrinterID->show();
}

// ----- forwarding handlers -----

void TformPrincipal::frmImpressao1btoImprimirTextoClick() { frmImpressao1->btoImprimirTextoClick(); }
void TformPrincipal::frmImpressao1btoFeedClick() { comAmpulheta([this] { frmImpressao1->btoFeedClick(); }); }
void TformPrincipal::frmImpressao1btoCortaParcialClick() { comAmpulheta([this] { frmImpressao1->btoCortaParcialClick(); }); }
void TformPrincipal::frmImpressao1btoCortaTotalClick() { comAmpulheta([this] { frmImpressao1->btoCortaTotalClick(); }); }
void TformPrincipal::frmImpressao1cbPrintFileClick() { frmImpressao1->cbPrintFileClick(); }
void TformPrincipal::frmImpressao1btTextFileClick() { frmImpressao1->btTextFileClick(); }
void TformPrincipal::frmCodigoBarras1btoImprimirBarraClick() { comAmpulheta([this] { frmCodigoBarras1->btoImprimirBarraClick(); }); }
void TformPrincipal::frmCodigoBarras1ComboBox1Change() { frmCodigoBarras1->ComboBox1Change(); }
void TformPrincipal::frmBitmap1btoCortaParcialClick() { comAmpulheta([this] { frmBitmap1->btoCortaParcialClick(); }); }
void TformPrincipal::frmBitmap1btoCortaTotalClick() { comAmpulheta([this] { frmBitmap1->btoCortaTotalClick(); }); }
void TformPrincipal::frmBitmap1btoFeedClick() { comAmpulheta([this] { frmBitmap1->btoFeedClick(); }); }
void TformPrincipal::frmBitmap1btoCarregaBitmapClick() { frmBitmap1->frmBitmap1btoCarregaBitmapClick(); }
void TformPrincipal::frmConfiguracao1btoAplicarUSBClick() { frmConfiguracao1->btoAplicarUSBClick(); }
void TformPrincipal::frmConfiguracao1btoAplicarSerialClick() { comAmpulheta([this] { frmConfiguracao1->btoAplicarSerialClick(); }); }
void TformPrincipal::frmConfiguracao1BT_RefreshClick() { comAmpulheta([this] { frmConfiguracao1->BT_RefreshClick(); }); }
void TformPrincipal::frmConfiguracao1btoEthernetClick() { frmConfiguracao1->btoEthernetClick(); }
void TformPrincipal::frmConfiguracao1btoProcurarClick() { frmConfiguracao1->btoProcurarClick(); }
void TformPrincipal::frmConfiguracao1rdbEthernetClick() { frmConfiguracao1->rdbEthernetClick(); }
void TformPrincipal::frmConfiguracao1rdbParalelaClick() { frmConfiguracao1->rdbParalelaClick(); }
void TformPrincipal::frmConfiguracao1rdbZigbeeClick() { frmConfiguracao1->rdbZigbeeClick(); }
void TformPrincipal::frmConfiguracao1RbConfigClick() { frmConfiguracao1->RbConfigClick(); }
void TformPrincipal::frmConfiguracao1RbApplyWirelessClick() { frmConfiguracao1->RbApplyWirelessClick(); }
void TformPrincipal::frmConfiguracao1btoAplicarImpressaoClick() { comAmpulheta([this] { frmConfiguracao1->btoAplicarImpressaoClick(); }); }
void TformPrincipal::frmConfiguracao1btoAplicarAjusteCorteClick() { comAmpulheta([this] { frmConfiguracao1->btoAplicarAjusteCorteClick(); }); }
void TformPrincipal::frmConfiguracao1RbLinguaAplicarClick() { comAmpulheta([this] { frmConfiguracao1->btoApplyLanguageClick(); }); }
void TformPrincipal::frmConfiguracao1btoFirmwareClick() { frmConfiguracao1->btoFirmwareClick(); }

void TformPrincipal::frmConfiguracao1btoAtualizarFirmClick()
{
    if (frmConfiguracao1->RD_OP_RX7300->isChecked())
        frmConfiguracao1->btoAtualizarFirmClickRX7300();
    else
        frmConfiguracao1->btoAtualizarFirmClickRX7100();
}

void TformPrincipal::frmInfo1btoImprimirLogClick() { comAmpulheta([this] { frmInfo1->btoImprimirLogClick(); }); }
void TformPrincipal::frmInfo1btoImprimirConfigClick() { comAmpulheta([this] { frmInfo1->btoImprimirConfigClick(); }); }
void TformPrincipal::frmOutros1BT_OpenDrawer1Click() { comAmpulheta([this] { frmOutros1->BT_OpenDrawer1Click(); }); }
void TformPrincipal::frmOutros1BT_OpenDrawer2Click() { comAmpulheta([this] { frmOutros1->BT_OpenDrawer2Click(); }); }
void TformPrincipal::frmOutros1btoAplicarPainelClick() { comAmpulheta([this] { frmOutros1->btoAplicarPainelClick(); }); }
void TformPrincipal::frmOutros1btoAplicarSensorClick() { comAmpulheta([this] { frmOutros1->btoAplicarSensorClick(); }); }
void TformPrincipal::frmOutros1btoAplicarPOSClick() { comAmpulheta([this] { frmOutros1->btoAplicarPOSClick(); }); }
void TformPrincipal::frmOutros1btoImprimirConfClick() { comAmpulheta([this] { frmOutros1->btoImprimirConfClick(); }); }
void TformPrincipal::frmOutros1btoBuzzerAplicarClick() { frmOutros1->btoBuzzerAplicarClick(); }
void TformPrincipal::frmKanji1btoSetKanjiClick() { frmKanji1->btoSetKanjiCharsClick(); }
