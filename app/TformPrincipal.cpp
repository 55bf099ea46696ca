/*
 * Builds the main window in code and wires it to its seven pages, the StatusMonitor and the
 * ConnectionController, all sharing one Session. Construction runs in a fixed order: the widgets,
 * then every signal connection, then FormCreate, which loads stored settings and branding. Tab
 * buttons switch the visible page. Until a connect succeeds only the configuration tab is enabled;
 * connect results, busy checks and model detection then decide which tabs and groups work. While a
 * printer job is busy, an application-wide event filter holds back input to this window, and
 * closing waits for a final job that closes the port.
 */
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
#include "SettingsStore.h"
#include "Versao.h"
#include "app/TFormAnimacao.h"

#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmInfo.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QCheckBox>
#include <QDebug>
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

// Layout in pixels: the tab row runs from 177 to 205, the 2-pixel divider sits at 205, and the
// pages start at 209 and are 362 tall, ending at 571, where the 30-pixel bottom bar begins.
constexpr int kLargura = 738;
constexpr int kAltura = 601;
constexpr int kTopoAbas = 177;
constexpr int kAlturaAbas = 28;
constexpr int kTopoPaginas = 209;
constexpr int kTopoBarra = 571;

// Takes a colour reference value and lets GradientButton turn it into a QColor.
QColor cor(quint32 colorRef)
{
    return GradientButton::fromColorRef(colorRef);
}

// The header shown until the branding picture is loaded: the window's own blues.
QPixmap cabecalhoDeProjeto()
{
    // Same width as the window and the same 175-pixel height as the header label.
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
    // A relative name is shown as an absolute path under the current directory, with motivo after
    // the quoted name.
    return QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::current().absoluteFilePath(arquivo), motivo);
}

} // namespace

// The monitor and the controller are built from the same Session as the window. The worker
// pointers are taken from the monitor, whose busy worker does not exist yet at this point.
TformPrincipal::TformPrincipal(Session &session, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_session(session)
    , m_monitor(session)
    , m_conexao(session)
    , ThreadStatus2(m_monitor.ThreadStatus2)
    , ThreadStatusGaveta(m_monitor.ThreadStatusGaveta)
    , ThreadVerificaBusy(m_monitor.ThreadVerificaBusy)
{
    setObjectName(QStringLiteral("formPrincipal"));
    // The order matters: the connections need the widgets, and FormCreate's loading of settings
    // runs page handlers that rely on the connections.
    montarJanela();
    ligarEncaminhamentos();
    FormCreate();
}

void TformPrincipal::ligarDialogos(QWidget *formIP, QWidget *formIPWLess)
{
    // Either dialog may be null; abrirDialogoRede then does nothing for that choice.
    m_formIP = formIP;
    m_formIPWLess = formIPWLess;
}

void TformPrincipal::connectProgressWindow(TFormAnimacao *janela)
{
    // No animation of its own, and closed only when the update has ended.
    frmConfiguracao1->setProgressWindow(
        {[janela] {
             janela->show();
             // Stopping the timer right after showing leaves the bar to the positions the update
             // reports.
             janela->TimerProgress->stop();
         },
         [janela](int p) {
             // Positions below 100 go through ProgressPosicao. 100 or more is set on the bar
             // directly, which bypasses ProgressPosicao's close, so the window stays open until
             // the third callback closes it.
             if (p < 100)
                 janela->ProgressPosicao(p);
             else
                 janela->rbProgress->setValue(100);
         },
         [janela] { janela->close(); }});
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
    // The painted gradient is the header until aplicarMarca manages to load the picture file.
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
    // The model label stays hidden until aplicarModelo shows it after a detection.
    LB_PrinterID->hide();

    struct Aba
    {
        GradientButton **botao;
        const char *nome;
        QString texto;
        int largura;
    };
    // The widths add up to the window: 94+110+124+110+76+152+66 = 732, plus six 1-pixel gaps,
    // gives 738. A doubled && shows a single & in a button caption instead of marking a shortcut
    // key.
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
        // Every tab starts with the inactive look; trocarPagina gives the chosen one the active
        // look.
        botaoInativo(b);
        *a.botao = b;
        // Example: the first tab sits at x 0, the second at 95 and the third at 206.
        x += a.largura + 1;
    }
    // Kanji stays off until a kanji query or a busy check reports support.
    btoKanji->setEnabled(false);

    xpnDivisor = new QFrame(this);
    xpnDivisor->setObjectName(QStringLiteral("xpnDivisor"));
    // Directly under the tabs: 177 + 28 = 205.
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
    // All pages share one rectangle and start hidden; trocarPagina shows exactly one of them.
    const std::pair<QWidget *, const char *> paginas[] = {
        {frmImpressao1, "frmImpressao1"}, {frmBitmap1, "frmBitmap1"},
        {frmCodigoBarras1, "frmCodigoBarras1"}, {frmConfiguracao1, "frmConfiguracao1"},
        {frmInfo1, "frmInfo1"}, {frmOutros1, "frmOutros1"}, {frmKanji1, "frmKanji1"}};
    for (const auto &[pagina, nome] : paginas) {
        pagina->setObjectName(QLatin1String(nome));
        pagina->setGeometry(0, kTopoPaginas, kLargura, 362);
        pagina->hide();
    }
    // Each page gets the session, so its own jobs go through the same printer thread as the
    // window's.
    frmConfiguracao1->ligar(&m_session);
    frmImpressao1->ligar(&m_session);
    frmInfo1->ligar(&m_session);
    frmCodigoBarras1->ligar(&m_session);
    frmBitmap1->ligar(&m_session);
    frmOutros1->ligar(&m_session);
    frmKanji1->ligar(&m_session);
    // The Zigbee choice is not offered by this window.
    frmConfiguracao1->rdbZigbee->setEnabled(false);

    XiPanel1 = new QFrame(this);
    XiPanel1->setObjectName(QStringLiteral("XiPanel1"));
    // Fills the bottom 30 pixels, from 571 to 601.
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
    // The warning icon and this label form the indicator that mostrarIndicador shows and hides
    // together; status readings replace the label's text.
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

    // Page buttons: those where the hourglass shows while their jobs run, and the others.
    auto comCursor = [this](QAbstractButton *b, auto *pagina, auto metodo) {
        connect(b, &QAbstractButton::clicked, this, [this, pagina, metodo] { comAmpulheta([=] { (pagina->*metodo)(); }); });
    };
    auto direto = [this](QAbstractButton *b, auto *pagina, auto metodo) {
        connect(b, &QAbstractButton::clicked, pagina, metodo);
    };
    TfrmImpressao *t = frmImpressao1;
    direto(t->btoImprimirTexto, t, &TfrmImpressao::btoImprimirTextoClick);
    comCursor(t->btoFeed, t, &TfrmImpressao::btoFeedClick);
    comCursor(t->btoCortaParcial, t, &TfrmImpressao::btoCortaParcialClick);
    comCursor(t->btoCortaTotal, t, &TfrmImpressao::btoCortaTotalClick);
    direto(t->cbPrintFile, t, &TfrmImpressao::cbPrintFileClick);
    direto(t->btTextFile, t, &TfrmImpressao::btTextFileClick);
    TfrmCodigoBarras *b = frmCodigoBarras1;
    comCursor(b->btoImprimirBarra, b, &TfrmCodigoBarras::btoImprimirBarraClick);
    // The sample data follow the operator's choice only, never a change made by code.
    connect(b->ComboBox1, &QComboBox::activated, b, &TfrmCodigoBarras::ComboBox1Change);
    TfrmBitmapLogo *l = frmBitmap1;
    comCursor(l->btoCortaParcial, l, &TfrmBitmapLogo::btoCortaParcialClick);
    comCursor(l->btoCortaTotal, l, &TfrmBitmapLogo::btoCortaTotalClick);
    comCursor(l->btoFeed, l, &TfrmBitmapLogo::btoFeedClick);
    direto(l->frmBitmap1->btoCarregaBitmap, l, &TfrmBitmapLogo::frmBitmap1btoCarregaBitmapClick);

    TfrmConfiguracao *c = frmConfiguracao1;
    direto(c->btoAplicarUSB, c, &TfrmConfiguracao::btoAplicarUSBClick);
    comCursor(c->btoAplicarSerial, c, &TfrmConfiguracao::btoAplicarSerialClick);
    comCursor(c->BT_Refresh, c, &TfrmConfiguracao::BT_RefreshClick);
    direto(c->btoEthernet, c, &TfrmConfiguracao::btoEthernetClick);
    direto(c->btoProcurar, c, &TfrmConfiguracao::btoProcurarClick);
    direto(c->rdbEthernet, c, &TfrmConfiguracao::rdbEthernetClick);
    // The wireless radio uses the same handler as the Ethernet one.
    direto(c->rdbWireless, c, &TfrmConfiguracao::rdbEthernetClick);
    direto(c->rdbParalela, c, &TfrmConfiguracao::rdbParalelaClick);
    direto(c->rdbZigbee, c, &TfrmConfiguracao::rdbZigbeeClick);
    direto(c->RbConfig, c, &TfrmConfiguracao::RbConfigClick);
    direto(c->RbApplyWireless, c, &TfrmConfiguracao::RbApplyWirelessClick);
    comCursor(c->btoAplicarImpressao, c, &TfrmConfiguracao::btoAplicarImpressaoClick);
    comCursor(c->btoAplicarAjusteCorte, c, &TfrmConfiguracao::btoAplicarAjusteCorteClick);
    comCursor(c->RbLinguaAplicar, c, &TfrmConfiguracao::btoApplyLanguageClick);
    direto(c->btoFirmware, c, &TfrmConfiguracao::btoFirmwareClick);
    // The firmware variant is chosen from the radio when the button is clicked.
    connect(c->btoAtualizarFirm, &QAbstractButton::clicked, this, [c] {
        if (c->RD_OP_RX7300->isChecked())
            c->btoAtualizarFirmClickRX7300();
        else
            c->btoAtualizarFirmClickRX7100();
    });

    TfrmInfo *i = frmInfo1;
    comCursor(i->btoImprimirLog, i, &TfrmInfo::btoImprimirLogClick);
    comCursor(i->btoImprimirConfig, i, &TfrmInfo::btoImprimirConfigClick);
    TfrmOutros *o = frmOutros1;
    comCursor(o->BT_OpenDrawer1, o, &TfrmOutros::BT_OpenDrawer1Click);
    comCursor(o->BT_OpenDrawer2, o, &TfrmOutros::BT_OpenDrawer2Click);
    comCursor(o->btoAplicarPainel, o, &TfrmOutros::btoAplicarPainelClick);
    comCursor(o->btoAplicarSensor, o, &TfrmOutros::btoAplicarSensorClick);
    comCursor(o->btoAplicarPOS, o, &TfrmOutros::btoAplicarPOSClick);
    comCursor(o->btoImprimirConf, o, &TfrmOutros::btoImprimirConfClick);
    direto(o->btoBuzzerAplicar, o, &TfrmOutros::btoBuzzerAplicarClick);
    direto(frmKanji1->btoSetKanji, frmKanji1, &TfrmKanji::btoSetKanjiCharsClick);

    // What the pages ask of the window.
    connect(t, &TfrmImpressao::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    connect(b, &TfrmCodigoBarras::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    // The print page follows the parallel radio through toggled, which fires both on check and on
    // uncheck, whether made by code or by the operator.
    connect(c->rdbParalela, &QRadioButton::toggled, t, &TfrmImpressao::definirInterfaceParalela);
    connect(c, &TfrmConfiguracao::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    connect(c, &TfrmConfiguracao::indicadorPedido, this, &TformPrincipal::mostrarIndicador);
    connect(c, &TfrmConfiguracao::desconexaoPedida, this, [this] {
        estadoDesconectado();
        update();
    });
    connect(c, &TfrmConfiguracao::conexaoPedida, this, [this, c] {
        // A connect the page asks for shows its errors and detects the model; the page then learns
        // whether it connected.
        abrirConexao(true, false, [c](bool conectado) { c->aposConexao(conectado); });
    });
    connect(c, &TfrmConfiguracao::leituraLogHabilitada, i, &TfrmInfo::habilitarLeituraLog);
    connect(c, &TfrmConfiguracao::dialogoRedePedido, this, &TformPrincipal::abrirDialogoRede);
    connect(c, &TfrmConfiguracao::verificacaoBusyPedida, this, &TformPrincipal::iniciarVerificacaoBusy);
    // Every worker is suspended when the firmware update starts. None is resumed here when it
    // ends; only the result is kept in resultadoFirmware.
    connect(c, &TfrmConfiguracao::firmwareUpdateStarted, this, [this] { m_monitor.suspenderTodos(); });
    connect(c, &TfrmConfiguracao::firmwareUpdateFinished, this, [this](int r) { resultadoFirmware = r; });
    connect(i, &TfrmInfo::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    connect(l, &TfrmBitmapLogo::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    connect(c->rdbParalela, &QRadioButton::toggled, l, &TfrmBitmapLogo::definirInterfaceParalela);
    // statusAtivo mirrors the switch the info page reports.
    connect(i, &TfrmInfo::monitoramentoAlterado, this, [this](bool ligado) {
        if (ligado)
            ThreadStatus2->resume();
        else
            ThreadStatus2->suspend();
        statusAtivo = ligado;
    });

    // What the printer's state readings show.
    m_monitor.definirInterface([c] { return c->interfaceParalela(); }, [c] { return c->interfaceRede(); });
    connect(&m_monitor, &StatusMonitor::statusLido, i, &TfrmInfo::mostrarStatus);
    connect(&m_monitor, &StatusMonitor::gavetaLida, o, &TfrmOutros::mostrarGaveta);
    // The additional-commands and kanji pages: flow control for their queries, status
    // checks, the drawer worker's switch and the command-set flag.
    const auto fluxo = [c] { return c->cmbFlowControl->currentText(); };
    o->definirControleFluxo(fluxo);
    frmKanji1->definirControleFluxo(fluxo);
    connect(o, &TfrmOutros::verificacaoStatusPedida, this, &TformPrincipal::verificarStatus);
    connect(o, &TfrmOutros::monitoramentoGavetaAlterado, this, [this](bool ligado) {
        if (ligado)
            ThreadStatusGaveta->resume();
        else
            ThreadStatusGaveta->suspend();
        gavetaAtiva = ligado;
    });
    // escPosAtivo is what salvarConfiguracoes stores under EscPos.
    connect(o, &TfrmOutros::conjuntoComandosAplicado, this, [this](bool escPos) { escPosAtivo = escPos; });
    connect(&m_monitor, &StatusMonitor::busyLido, this, &TformPrincipal::mostrarBusy);
    connect(&m_monitor, &StatusMonitor::posComandoLido, this, [this](const PrinterStatus::PostCommand &r) {
        // The label text changes only when the indicator is shown, so a hidden indicator keeps its
        // last text.
        if (r.showIndicator())
            Label1->setText(translate(r.textKey));
        mostrarIndicador(r.showIndicator());
    });
    connect(&m_monitor, &StatusMonitor::verificacaoBusyConcluida, this,
            [this](const PrinterStatus::BusyCheck &r, bool kanji) {
                mostrarBusy(r);
                // On Ready, the queried kanji answer overrides what mostrarBusy set from the busy
                // reading. Other outcomes leave the kanji flag and tab as mostrarBusy set them.
                if (r.result == PrinterStatus::BusyCheck::Ready) {
                    frmConfiguracao1->kanjiSuportado = kanji;
                    btoKanji->setEnabled(kanji);
                }
            });
}

// ----- life cycle -----

QString TformPrincipal::versaoPrograma()
{
    // Major, minor and release are joined by dots.
    return QStringLiteral("%1.%2.%3")
        .arg(VARNHOLT_VERSAO_MAIOR)
        .arg(VARNHOLT_VERSAO_MENOR)
        .arg(VARNHOLT_VERSAO_RELEASE);
}

void TformPrincipal::FormCreate()
{
    // This title holds only until aplicarMarca loads both branding files and replaces it.
    setWindowTitle(QStringLiteral("Quorvane Printers Reza Software v") + versaoPrograma());
    // marcaAlternativa turns true only at the end of a complete aplicarMarca, and it decides which
    // fixed name aplicarModelo shows.
    marcaAlternativa = false;

    TfrmConfiguracao *c = frmConfiguracao1;
    // While the printer thread reports busy, definirOcupada filters this window's input.
    connect(&m_session.printer(), &PrinterThread::busyChanged, this, &TformPrincipal::definirOcupada);
    // The list may arrive after the settings were loaded: the stored port is shown again.
    c->atualizarListaPortas(c->cmbPorta->currentText(), true, [this, c] {
        // The first port is the default. When settings exist, a stored serial port replaces it,
        // and whatever ends up shown is kept in portaInicial for restaurarPorta at close.
        if (c->cmbPorta->count() > 0)
            c->cmbPorta->setCurrentIndex(0);
        if (SettingsStore::application().chaveExiste())
            c->carregarPortaSerial(SettingsStore::application());
        portaInicial = c->cmbPorta->currentText();
    });
    // The same default for the other port list, which has no stored value here.
    if (c->cbZigbeePort->count() > 0)
        c->cbZigbeePort->setCurrentIndex(0);

    carregarConfiguracoes();
    // Both worker flags are set off after the settings load, matching workers that were created
    // suspended.
    statusAtivo = false;
    gavetaAtiva = false;
    iniciarLogos();

    mostrarIndicador(false);
    frmKanji1->rbdJISGB2312->resize(247, frmKanji1->rbdJISGB2312->height());
    frmKanji1->rbdSHIFTJISEUCCN->resize(247, frmKanji1->rbdSHIFTJISEUCCN->height());
    // Kanji support is unknown until a connect or busy check asks the printer.
    c->kanjiSuportado = false;

    // Branding runs last; a failure there stops only the branding steps.
    aplicarMarca();
}

void TformPrincipal::aplicarMarca()
{
    const QString kCabecalho = DataFiles::find(QStringLiteral("varnholtrx5500.jpg"));
    const QString kIcone = DataFiles::find(QStringLiteral("varnholt.ico"));

    // A branding file that cannot be read is reported like any unhandled file error, and
    // the branding steps after it are not made.
    auto carregar = [this](const QString &arquivo, QImage *imagem) {
        // A missing file gets its own reason text; otherwise the reader's error string is used,
        // with a full stop added.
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
    // A header that cannot be read leaves the window entirely unbranded.
    if (!carregar(kCabecalho, &cabecalho))
        return;
    imgPrincipalQuorvane->setPixmap(QPixmap::fromImage(cabecalho));
    // An icon that cannot be read leaves the new header picture in place, but the title, the
    // configuration page, the model label and marcaAlternativa stay unchanged.
    if (!carregar(kIcone, &icone))
        return;
    setWindowIcon(QIcon(QPixmap::fromImage(icone)));

    setWindowTitle(QStringLiteral("Varnholt Printers Reza Software") + QStringLiteral(" v") + versaoPrograma());

    frmConfiguracao1->aplicarMarca();
    marcaAlternativa = true;

    // The model label is drawn over the header picture with no background of its own, in another
    // colour and at (420, 2).
    LB_PrinterID->setAttribute(Qt::WA_TranslucentBackground);
    LB_PrinterID->setAutoFillBackground(false);
    QPalette p = LB_PrinterID->palette();
    p.setColor(QPalette::WindowText, cor(0x00F0CAA6));
    LB_PrinterID->setPalette(p);
    LB_PrinterID->move(420, 2);
}

void TformPrincipal::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show centres the window and runs FormShow; later shows, such as after a
    // minimise, do neither.
    if (m_mostrada)
        return;
    m_mostrada = true;
    if (QScreen *tela = screen()) {
        QRect moldura = frameGeometry();
        // Centred on the screen's available area, which leaves out task bars.
        moldura.moveCenter(tela->availableGeometry().center());
        move(moldura.topLeft());
    }
    FormShow();
}

void TformPrincipal::FormShow()
{
    // Until a connect succeeds only the configuration tab can be used.
    for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap, btoKanji})
        b->setEnabled(false);
    btoTabConfiguracao->setEnabled(true);
    frmConfiguracao1->aoMostrar();
    // click() reaches btoTabConfiguracaoClick through the connection made in ligarEncaminhamentos,
    // so that connection must already exist.
    btoTabConfiguracao->click();
    frmConfiguracao1->iniciarIdioma();
}

void TformPrincipal::closeEvent(QCloseEvent *event)
{
    // The port is closed by a job after every job already posted: the window goes once it is.
    if (!m_fechamentoIniciado) {
        // The flag keeps a repeated close attempt from saving again and posting a second close
        // job.
        m_fechamentoIniciado = true;
        FormClose();
    }
    // The first closeEvent is ignored. The close job's finisher sets m_portaFechada and calls
    // close() again, and that second event is accepted.
    if (m_portaFechada)
        event->accept();
    else
        event->ignore();
}

void TformPrincipal::FormClose()
{
    // portaInicial, kept since startup, is handed back to the page before the settings are saved.
    frmConfiguracao1->restaurarPorta(portaInicial);
    salvarConfiguracoes();
    salvarIdioma();
    // No worker reads the printer once its port is closed.
    m_monitor.suspenderTodos();
    m_session.printer().runLast(
        this, [](PrinterLibrary &lib, Host &) { return lib.FechaPorta(); },
        [this](int r) {
            // FechaPorta returning 0 counts as a failure: the box is shown and the window still
            // closes.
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
    // A repeated report of the same state is ignored, so the filter is installed at most once and
    // removed only if it was installed.
    if (ocupada == m_ocupada)
        return;
    m_ocupada = ocupada;
    // The filter sits on the application, so it sees events for every object, not just this
    // window's.
    if (ocupada)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

// Returning true swallows the event; all other events fall through to QWidget's default handling.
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
        // w->window() == this limits the blocking to widgets inside this window; non-widget
        // receivers and other top-level windows pass.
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
    // Same order as the tabs across the window.
    return {btoTabImpressao, btoBitmap, btoTabCodigoBarra, btoTabConfiguracao, btoTabInfo, btoTabOutros, btoKanji};
}

void TformPrincipal::botaoAtivo(GradientButton *botao)
{
    // Six colours for the active look; their roles are set by GradientButton.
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
    // Returns the first page that is not hidden, or nullptr before any page has been switched to.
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
    // The info and additional-commands pages get FrameExit only when they are the page being left,
    // and before the switch hides them.
    if (pagina != frmInfo1 && !frmInfo1->isHidden())
        frmInfo1->FrameExit();
    if (pagina != frmOutros1 && !frmOutros1->isHidden())
        frmOutros1->FrameExit();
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
    // The divider and the bottom bar are raised after the page so they stay on top of it.
    pagina->raise();
    xpnDivisor->raise();
    XiPanel1->raise();
}

template<typename F>
void TformPrincipal::comAmpulheta(F acao)
{
    // The cursor goes on before the action, so the jobs it posts run under the hourglass.
    m_session.host().setBusyCursor(true);
    // An action that posts nothing still gets the empty job, whose finisher clears the hourglass;
    // QtHost pops every pushed cursor at once.
    acao();
    // The hourglass goes once every job the action posted has shown its outcome.
    m_session.printer().run(this, [](PrinterLibrary &, Host &) {}, [this] { m_session.host().setBusyCursor(false); });
}

void TformPrincipal::btoTabImpressaoClick()
{
    // Every tab switch except the info tab's stops the monitors first.
    pararMonitores();
    trocarPagina(btoTabImpressao, frmImpressao1);
    frmImpressao1->aoEntrar();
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
    // The info tab stops only the info page's own reading, not the busy worker, and then enters
    // with the current interface.
    m_session.host().setBusyCursor(true);
    frmInfo1->pararSeAtivo();
    trocarPagina(btoTabInfo, frmInfo1);
    frmInfo1->entrar(frmConfiguracao1->interfaceParalela());
    m_session.host().setBusyCursor(false);
}

void TformPrincipal::btoTabOutrosClick()
{
    pararMonitores();
    trocarPagina(btoTabOutros, frmOutros1);
    // The command-set query runs only when the printer reported kanji support.
    if (frmConfiguracao1->kanjiSuportado)
        consultarConjuntoComandosOutros();
}

void TformPrincipal::btoKanjiClick()
{
    pararMonitores();
    trocarPagina(btoKanji, frmKanji1);
    // Always queried, since this tab is enabled only after kanji support was reported.
    consultarConjuntoComandosKanji();
}

// ----- routines of the monitors, the settings store and the logo slots -----

void TformPrincipal::pararMonitores()
{
    m_session.host().setBusyCursor(true);
    frmInfo1->pararSeAtivo();
    // The busy worker may be null, hence the check; the status and drawer workers are not touched
    // here.
    if (ThreadVerificaBusy && ThreadVerificaBusy->isRunning())
        ThreadVerificaBusy->suspend();
    m_session.host().setBusyCursor(false);
}

void TformPrincipal::carregarConfiguracoes()
{
    // Each page takes its remembered choices in the store's order, so the click handlers the
    // values run see the pages as they were when the choices were made. A first run (no
    // stored settings) leaves every control as designed.
    SettingsStore &store = SettingsStore::application();
    if (!store.chaveExiste())
        return;
    TfrmConfiguracao *c = frmConfiguracao1;
    // The stored language is applied when the window is first shown; the interface language
    // follows its file.
    c->carregarIdioma(store);
    // An absent or empty LanguageFile leaves idioma unchanged.
    if (const auto arquivo = store.text(QStringLiteral("LanguageFile")); arquivo && !arquivo->isEmpty())
        idioma = TfrmConfiguracao::idiomaDoArquivo(*arquivo);
    frmBitmap1->frmBitmap1->carregar(store);
    frmCodigoBarras1->carregar(store);
    frmImpressao1->carregar(store);
    mostrarIndicador(false);
    c->carregar(store);
    frmOutros1->carregar(store);
    // Without a stored EscPos value, the flag and the page keep their defaults; any value other
    // than 1 counts as off.
    if (const auto escPos = store.integer(QStringLiteral("EscPos"))) {
        escPosAtivo = *escPos == 1;
        frmOutros1->mostrarConjuntoComandos(escPosAtivo);
    }
    frmKanji1->carregar(store);
}

void TformPrincipal::salvarConfiguracoes()
{
    SettingsStore &store = SettingsStore::application();
    frmBitmap1->frmBitmap1->salvar(store);
    frmCodigoBarras1->salvar(store);
    frmImpressao1->salvar(store);
    frmConfiguracao1->salvar(store);
    frmOutros1->salvar(store);
    // Written as 1 or 0, the form carregarConfiguracoes reads back.
    store.set(QStringLiteral("EscPos"), qint32(escPosAtivo ? 1 : 0));
    frmKanji1->salvar(store);
    // A save that fails costs this run's changes only; the window still closes.
    if (!store.save())
        qWarning().noquote() << "the settings could not be saved to" << store.filePath();
}

void TformPrincipal::salvarIdioma()
{
    // The software language always sets the printer's language with it (language Apply).
    SettingsStore &store = SettingsStore::application();
    // All three language keys are written as 1 whatever choice was made.
    store.set(QStringLiteral("LinguagemImpressora"), qint32(1));
    store.set(QStringLiteral("PrinterLanguage"), qint32(1));
    store.set(QStringLiteral("ConfiguracaoLinguagem"), qint32(1));
    // Saved separately from salvarConfiguracoes, so the store is written twice on close.
    if (!store.save())
        qWarning().noquote() << "the language settings could not be saved to" << store.filePath();
}

void TformPrincipal::iniciarLogos()
{
    // Prepares the logo slots (7 logos, 307200 bytes); comes with the logo management.
}

void TformPrincipal::consultarConjuntoComandosOutros()
{
    // The page's entry routine: the command-set query selects its radio.
    frmOutros1->FrameEnter();
}

void TformPrincipal::consultarConjuntoComandosKanji()
{
    // The page's entry routine: the command-set query enables its kanji Apply.
    frmKanji1->FrameEnter();
}

// ----- printer state: post-command check, busy check, worker steps -----

void TformPrincipal::verificarStatus()
{
    // The result comes back through posComandoLido, connected in ligarEncaminhamentos.
    m_monitor.verificarStatus();
}


void TformPrincipal::mostrarBusy(const PrinterStatus::BusyCheck &b)
{
    // The label text is replaced only when the indicator is shown.
    if (b.showIndicator())
        Label1->setText(translate(b.textKey));
    mostrarIndicador(b.showIndicator());

    const bool pronto = b.enableCommandPages();
    // The kanji flag is updated only when the pages are enabled, so a failed check keeps the last
    // known value while the kanji tab is disabled.
    if (pronto)
        frmConfiguracao1->kanjiSuportado = b.kanjiSupported;
    btoKanji->setEnabled(pronto && b.kanjiSupported);
    for (GradientButton *aba : {btoTabOutros, btoTabCodigoBarra, btoBitmap, btoTabImpressao})
        aba->setEnabled(pronto);
    frmConfiguracao1->habilitarGrupos(pronto);
    frmInfo1->GroupBox1->setEnabled(pronto);
    // The status tab has its own test, so it may stay usable while the command tabs are off.
    btoTabInfo->setEnabled(b.enableStatusTab());
}

void TformPrincipal::iniciarVerificacaoBusy()
{
    // Only forwards to the monitor; the outcome arrives through the verificacaoBusyConcluida
    // connection.
    m_monitor.iniciarVerificacaoBusy();
}

// ----- services for the pages -----

void TformPrincipal::mostrarIndicador(bool visivel)
{
    // The icon and the label always change together.
    Label1->setVisible(visivel);
    Image1->setVisible(visivel);
}




void TformPrincipal::abrirDialogoRede(bool semFio)
{
    // semFio picks the wireless dialog.
    QWidget *dialogo = semFio ? m_formIPWLess : m_formIP;
    if (!dialogo)
        return;
    // An open dialog is brought forward instead of being opened a second time.
    if (dialogo->isVisible()) {
        dialogo->raise();
        dialogo->activateWindow();
        dialogo->setFocus();
        return;
    }
    // A QDialog runs its own modal loop, and exec returns when it closes; any other widget is
    // shown application-modal and this returns at once.
    if (auto *d = qobject_cast<QDialog *>(dialogo)) {
        d->exec();
    } else {
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->show();
    }
}

// ----- connection -----


void TformPrincipal::estadoDesconectado()
{
    // mostrarGuilhotina(true) is the starting state; abrirConexao passes false for a parallel
    // link.
    frmInfo1->mostrarGuilhotina(true);
    for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap, btoKanji})
        b->setEnabled(false);
    btoTabConfiguracao->setEnabled(true);
    frmConfiguracao1->mostrarDesconectado();
    // No printer, no model.
    LB_PrinterID->clear();
    LB_PrinterID->hide();
    update();
}

void TformPrincipal::abrirConexao(bool mostrarErros, bool pularDeteccao, std::function<void(bool)> depois)
{
    // Each connect starts from the disconnected state, so a failed attempt leaves only the
    // configuration tab enabled.
    estadoDesconectado();
    TfrmConfiguracao *c = frmConfiguracao1;
    const ParametrosConexao p = c->parametrosConexao();
    if (p.tipo == TipoInterface::Paralela)
        frmInfo1->mostrarGuilhotina(false);
    m_conexao.conectar(p, mostrarErros, pularDeteccao, [this, c, depois](const ConnectionController::Resultado &r) {
        if (r.enderecoRecusado)
            c->EdtIPConf1->setFocus();
        // The kanji tab is not in this list; it depends on the kanji query below.
        if (r.conectado())
            for (GradientButton *b : {btoTabImpressao, btoTabCodigoBarra, btoTabInfo, btoTabOutros, btoBitmap,
                                      btoTabConfiguracao})
                b->setEnabled(true);
        c->mostrarConectado(r.conectado(), r.portaVirtual);
        update();
        // detectado is false when pularDeteccao was set or the port did not open.
        if (r.detectado)
            aplicarModelo(r.deteccao);
        // Without a query the kanji flag keeps its value, and estadoDesconectado has already
        // disabled the tab.
        if (r.kanjiConsultado) {
            c->kanjiSuportado = r.kanji;
            btoKanji->setEnabled(r.kanji);
        }
        if (depois)
            depois(r.conectado());
    });
}

void TformPrincipal::aplicarModelo(const Conexao::Deteccao &d)
{
    LB_PrinterID->clear();
    // When d.rx7300 is false, marcaAlternativa picks between the two other fixed names.
    if (d.rx7300)
        LB_PrinterID->setText(QStringLiteral("RX7300"));
    else
        LB_PrinterID->setText(marcaAlternativa ? QStringLiteral("RX5500") : QStringLiteral("RX-7100 TH"));
    // The three pages adapt to the same flag, so they agree with the label.
    frmOutros1->adaptarModelo(d.rx7300);
    frmInfo1->adaptarModelo(d.rx7300);
    frmConfiguracao1->adaptarModelo(d.rx7300);
    LB_PrinterID->show();
}
