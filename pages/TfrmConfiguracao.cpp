/*
 * Builds the configuration page from absolutely placed groups: application language,
 * communication, print settings with the partial-cut adjustment, firmware update and the printer's
 * own address. The communication group stacks one panel per interface in the same rectangle and
 * shows only the panel whose radio is chosen. An "Aplicar" closes the port on the session's
 * printer runner, leaves a continuation in m_aposConexao and emits conexaoPedida; the main window
 * reports the finished connection through aposConexao, which runs that continuation once. A
 * firmware update shares a Progress object with the printer runner and polls it with a timer until
 * finishFirmwareUpdate runs. carregar and salvar keep the page's choices in the settings store,
 * and the two must stay mirror images.
 */
#include "pages/TfrmConfiguracao.h"
#include "pages/StoredControls.h"

#include "commands/CommandSend.h"
#include "commands/CommandSet.h"
#include "commands/Failure.h"
#include "core/DataFiles.h"
#include "core/Host.h"
#include "commands/PrintSettings.h"
#include "Idiomas.h"
#include "SettingsStore.h"
#include "pages/Captions.h"
#include "LanguageTable.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "core/Texto.h"
#include "FixedLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <utility>

namespace {

// Turns separate x, y, w, h values into the QRect that fixedlayout::place expects.
template<typename T>
T *criar(QWidget *pai, const char *nome, int x, int y, int w, int h)
{
    return fixedlayout::place<T>(pai, nome, QRect(x, y, w, h));
}

// Labels are left-aligned and vertically centred, 22 pixels tall unless another height is given.
QLabel *rotulo(QWidget *pai, const char *nome, const QString &texto, int x, int y, int w, int h = 22)
{
    auto *l = criar<QLabel>(pai, nome, x, y, w, h);
    l->setText(texto);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Buttons default to 100 by 28 pixels.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, int x, int y, int w = 100, int h = 28)
{
    auto *b = criar<QPushButton>(pai, nome, x, y, w, h);
    b->setText(texto);
    return b;
}

// An editable list also accepts text that is not one of its items, such as a port name the
// operator types.
QComboBox *lista(QWidget *pai, const char *nome, const QStringList &itens, int x, int y, int w,
                 bool editavel = false)
{
    auto *c = criar<QComboBox>(pai, nome, x, y, w, 26);
    c->setEditable(editavel);
    c->addItems(itens);
    return c;
}

// A max of 0 or less leaves the line edit's default length limit in place.
QLineEdit *edicao(QWidget *pai, const char *nome, const QString &texto, int x, int y, int w, int max = 0)
{
    auto *e = criar<QLineEdit>(pai, nome, x, y, w, 26);
    e->setText(texto);
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

QRadioButton *radio(QWidget *pai, const char *nome, const QString &texto, int x, int y, int w)
{
    auto *r = criar<QRadioButton>(pai, nome, x, y, w, 22);
    r->setText(texto);
    return r;
}

QGroupBox *grupo(QWidget *pai, const char *nome, const QString &titulo, int x, int y, int w, int h)
{
    auto *g = criar<QGroupBox>(pai, nome, x, y, w, h);
    g->setTitle(titulo);
    return g;
}

// Every interface panel takes this same rectangle inside the communication group, so the panels
// overlap and trazerParaFrente decides which one is seen.
QFrame *painel(QWidget *pai, const char *nome)
{
    auto *p = criar<QFrame>(pai, nome, 8, 48, 424, 122);
    p->setFrameShape(QFrame::NoFrame);
    return p;
}

// Four octet edits with dots between them, from x.
// Design address of the Ethernet, wireless and address panels.
const QStringList kEnderecoPadrao = {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"),
                                     QStringLiteral("250")};

// Initial items of the serial and Zigbee port lists. The serial list is later replaced by the
// discovered ports in mostrarListaPortas, while the Zigbee list keeps these items.
const QStringList kPortasCom = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6"),
                                QStringLiteral("COM7")};

} // namespace

// The page is a fixed 738 by 362 area, and every group inside it is placed in absolute
// coordinates.
TfrmConfiguracao::TfrmConfiguracao(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmConfiguracao"));
    setFixedSize(738, 362);
    montarAplicativo();
    montarComunicacao();
    montarImpressao();
    montarFirmware();
    montarEnderecoImpressora();
}

// Every handler that talks to the printer dereferences m_session, so this must run before any of
// them. The focus filter skips the port check while it is still null.
void TfrmConfiguracao::ligar(Session *session)
{
    m_session = session;
}

void TfrmConfiguracao::montarComunicacao()
{
    gpbAmbientacao = grupo(this, "gpbAmbientacao", QStringLiteral("Comunicação"), 8, 4, 440, 178);
    QGroupBox *g = gpbAmbientacao;

    // One row of interface choices; Wireless sits last so that it can take Paralela's place.
    rdbUsb = radio(g, "rdbUsb", QStringLiteral("USB"), 14, 22, 56);
    rdbSerial = radio(g, "rdbSerial", QStringLiteral("Serial"), 72, 22, 64);
    rdbEthernet = radio(g, "rdbEthernet", QStringLiteral("Ethernet"), 138, 22, 80);
    rdbParalela = radio(g, "rdbParalela", QStringLiteral("Paralela"), 220, 22, 80);
    rdbZigbee = radio(g, "rdbZigbee", QStringLiteral("Zigbee"), 302, 22, 66);
    rdbWireless = radio(g, "rdbWireless", QStringLiteral("Wireless"), 362, 22, 76);
    rdbUsb->setChecked(true);

    // A sunken horizontal rule separating the radio row from the panels below it.
    auto *linha = new QFrame(g);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    linha->setGeometry(10, 46, 420, 2);

    // USB
    PanelUsb = painel(g, "PanelUsb");
    lblUSBInterface = rotulo(PanelUsb, "lblUSBInterface", QStringLiteral("Interface"), 8, 10, 80);
    cmbUSB = lista(PanelUsb, "cmbUSB", {QStringLiteral("USB")}, 96, 8, 136);
    cmbUSB->setCurrentIndex(0);
    // The USB label and its one-item list stay hidden. cmbUSB still supplies portaUsb and the
    // "InterfaceUSB" setting.
    lblUSBInterface->hide();
    cmbUSB->hide();
    btoAplicarUSB = botao(PanelUsb, "btoAplicarUSB", QStringLiteral("Aplicar"), 312, 6);

    // Serial
    PanelSerial = painel(g, "PanelSerial");
    lblPorta = rotulo(PanelSerial, "lblPorta", QStringLiteral("Porta"), 8, 10, 86);
    // Editable, so that a port missing from the list can be typed. The event filter checks the
    // name when the focus leaves.
    cmbPorta = lista(PanelSerial, "cmbPorta", kPortasCom, 96, 8, 136, true);
    BT_Refresh = botao(PanelSerial, "BT_Refresh", QStringLiteral("Refresh"), 312, 40);
    lblTaxaTransmissao = rotulo(PanelSerial, "lblTaxaTransmissao", QStringLiteral("Taxa"), 8, 44, 86);
    cmbTaxaTransmissao = lista(PanelSerial, "cmbTaxaTransmissao",
                               {QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                                QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                                QStringLiteral("115200")},
                               96, 42, 136);
    // Index 6 selects "115200".
    cmbTaxaTransmissao->setCurrentIndex(6);
    Label1 = rotulo(PanelSerial, "Label1", QStringLiteral("Flow control"), 8, 78, 86);
    cmbFlowControl = lista(PanelSerial, "cmbFlowControl",
                           {QStringLiteral("CTS/RTS"), QStringLiteral("DTR/DSR"), QStringLiteral("XON/XOFF"),
                            QStringLiteral("None")},
                           96, 76, 136);
    // CTS/RTS is what a serial connect applies until another item is chosen: shown as such.
    cmbFlowControl->setCurrentIndex(0);
    btoAplicarSerial = botao(PanelSerial, "btoAplicarSerial", QStringLiteral("Aplicar"), 312, 6);

    // Parallel
    PanelParalela = painel(g, "PanelParalela");
    lblPortaParalela = rotulo(PanelParalela, "lblPortaParalela", QStringLiteral("Porta"), 8, 10, 86);
    cmbParalela = lista(PanelParalela, "cmbParalela",
                        {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
                         QStringLiteral("LPT4")},
                        96, 8, 136);
    cmbParalela->setCurrentIndex(0);
    // A click sends ForceUnidirectional at once. btoAplicarParalelaClick also reads this box to
    // decide whether firmware and log reading stay available.
    cbSPP = criar<QCheckBox>(PanelParalela, "cbSPP", 96, 44, 120, 22);
    cbSPP->setText(QStringLiteral("SPP"));
    // Filled with the parallel mode reported after a parallel apply, and hidden otherwise.
    lMode = rotulo(PanelParalela, "lMode", QString(), 240, 10, 80);
    lMode->hide();
    btoAplicarParalela = botao(PanelParalela, "btoAplicarParalela", QStringLiteral("Aplicar"), 312, 6);

    // Ethernet (also used by the Wireless choice)
    PanelEthernet = painel(g, "PanelEthernet");
    lIpAddress = rotulo(PanelEthernet, "lIpAddress", QStringLiteral("IP"), 8, 10, 86);
    {
        static const char *const nomes[4] = {"EdtIPConf1", "EdtIPConf2", "EdtIPConf3", "EdtIPConf4"};
        QLineEdit *e[4];
        // octetRow creates the four edits with kEnderecoPadrao as their texts and returns them
        // through e. They are then copied into the members the rest of the page reads.
        fixedlayout::octetRow(PanelEthernet, nomes, kEnderecoPadrao, 96, 8, 26, e);
        EdtIPConf1 = e[0]; EdtIPConf2 = e[1]; EdtIPConf3 = e[2]; EdtIPConf4 = e[3];
    }
    btoProcurar = botao(PanelEthernet, "btoProcurar", QStringLiteral("Procurar"), 312, 40);
    btoEthernet = botao(PanelEthernet, "btoEthernet", QStringLiteral("Aplicar"), 312, 6);

    // Zigbee
    PanelZigbee = painel(g, "PanelZigbee");
    lZigbeePort = rotulo(PanelZigbee, "lZigbeePort", QStringLiteral("Porta"), 8, 10, 86);
    cbZigbeePort = lista(PanelZigbee, "cbZigbeePort", kPortasCom, 96, 8, 136, true);
    lZigbeeRate = rotulo(PanelZigbee, "lZigbeeRate", QStringLiteral("Taxa"), 8, 44, 86);
    cbZigbeeRate = lista(PanelZigbee, "cbZigbeeRate",
                         {QStringLiteral("115200"), QStringLiteral("57600"), QStringLiteral("38400"),
                          QStringLiteral("19200"), QStringLiteral("9600")},
                         96, 42, 136);
    // Index 1 selects "57600".
    cbZigbeeRate->setCurrentIndex(1);
    lZigbeeMac = rotulo(PanelZigbee, "lZigbeeMac", QStringLiteral("MAC"), 8, 78, 86);
    // A single validator, owned by the page and shared by the three MAC edits, allows up to two
    // hex digits. The event filter also drops other character keys before they reach it.
    auto *hex = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), this);
    // Left to right the edits hold the MAC bytes 2, 1 and 0, at x 96, 146 and 196. The separators
    // below fall at x 138 and 188 between them.
    eZigbeeMac2 = edicao(PanelZigbee, "eZigbeeMac2", QString(), 96, 76, 40, 2);
    eZigbeeMac1 = edicao(PanelZigbee, "eZigbeeMac1", QString(), 146, 76, 40, 2);
    eZigbeeMac0 = edicao(PanelZigbee, "eZigbeeMac0", QString(), 196, 76, 40, 2);
    for (QLineEdit *e : {eZigbeeMac2, eZigbeeMac1, eZigbeeMac0}) {
        e->setAlignment(Qt::AlignCenter);
        e->setValidator(hex);
        e->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        auto *sep = new QLabel(QStringLiteral(":"), PanelZigbee);
        sep->setGeometry(138 + i * 50, 76, 8, 26);
        sep->setAlignment(Qt::AlignCenter);
    }
    btZigbeeApply = botao(PanelZigbee, "btZigbeeApply", QStringLiteral("Aplicar"), 312, 6);

    // Wireless
    PanelWireless = painel(g, "PanelWireless");
    Label2 = rotulo(PanelWireless, "Label2", QStringLiteral("IP"), 8, 10, 86);
    {
        static const char *const nomes[4] = {"EditIP1", "EditIP2", "EditIP3", "EditIP4"};
        QLineEdit *e[4];
        fixedlayout::octetRow(PanelWireless, nomes, kEnderecoPadrao, 96, 8, 26, e);
        EditIP1 = e[0]; EditIP2 = e[1]; EditIP3 = e[2]; EditIP4 = e[3];
    }
    RbConfig = botao(PanelWireless, "RbConfig", QStringLiteral("Configurar"), 312, 40);
    RbApplyWireless = botao(PanelWireless, "RbApplyWireless", QStringLiteral("Aplicar"), 312, 6);

    // Shows the USB panel to match the USB radio that montarComunicacao checks.
    trazerParaFrente(PanelUsb);

    // The page's own wiring; the main window binds the remaining buttons to its handlers.
    connect(rdbUsb, &QRadioButton::clicked, this, &TfrmConfiguracao::rdbUsbClick);
    // Only the USB and Serial radios are connected here. The other interface radios reach their
    // rdb…Click slots through the main window.
    connect(rdbSerial, &QRadioButton::clicked, this, &TfrmConfiguracao::rdbSerialClick);
    connect(cbSPP, &QCheckBox::clicked, this, &TfrmConfiguracao::cbSPPClick);
    connect(btoAplicarParalela, &QPushButton::clicked, this, &TfrmConfiguracao::btoAplicarParalelaClick);
    connect(btZigbeeApply, &QPushButton::clicked, this, &TfrmConfiguracao::btZigbeeApplyClick);
    // The filter is installed on both the combo box and its line edit, because focus can leave
    // from either. Both lists were created editable, so lineEdit() exists.
    for (QComboBox *c : {cmbPorta, cbZigbeePort}) {
        c->installEventFilter(this);
        if (c->lineEdit())
            c->lineEdit()->installEventFilter(this);
    }
}

void TfrmConfiguracao::montarImpressao()
{
    GroupPrinting = grupo(this, "GroupPrinting", QStringLiteral("Impressão (ESC/Vexa apenas)"), 456, 72, 274, 156);
    QGroupBox *g = GroupPrinting;
    lblQualidade = rotulo(g, "lblQualidade", QStringLiteral("Intensidade"), 12, 26, 96);
    cmbQualidade = lista(g, "cmbQualidade",
                         {QStringLiteral("Baixa"), QStringLiteral("Média"), QStringLiteral("Normal"),
                          QStringLiteral("Alta"), QStringLiteral("Altíssima")},
                         112, 24, 150);
    // Index 2 selects "Normal".
    cmbQualidade->setCurrentIndex(2);
    lblLargura = rotulo(g, "lblLargura", QStringLiteral("Largura"), 12, 58, 96);
    // Left empty here. adaptarModelo fills it once the printer's model is known, and carregar
    // holds a stored position until then.
    cmbLargura = lista(g, "cmbLargura", {}, 112, 56, 150);
    lblPrioridade = rotulo(g, "lblPrioridade", QStringLiteral("Prioridade"), 12, 90, 96);
    cmbPrioridade = lista(g, "cmbPrioridade", {QStringLiteral("Velocidade"), QStringLiteral("Qualidade")},
                          112, 88, 150);
    cmbPrioridade->setCurrentIndex(0);
    lblPapelImpressao = rotulo(g, "lblPapelImpressao", QStringLiteral("Papel / Impressão"), 12, 122, 96);
    lblPapelImpressao->hide();
    btoAplicarImpressao = botao(g, "btoAplicarImpressao", QStringLiteral("Aplicar"), 162, 120);

    gbPartialCutAdjust = grupo(this, "gbPartialCutAdjust", QStringLiteral("Ajuste de Corte Parcial"), 456, 234, 274, 62);
    g = gbPartialCutAdjust;
    lblTemporizacao = rotulo(g, "lblTemporizacao", QStringLiteral("Temporização"), 12, 26, 96);
    EdtAjusteCorte = edicao(g, "EdtAjusteCorte", QStringLiteral("5"), 112, 24, 44, 3);
    btoAplicarAjusteCorte = botao(g, "btoAplicarAjusteCorte", QStringLiteral("Aplicar"), 162, 23);
    // The "tag" property mirrors the cut-adjust mode as an int. It starts at 0 and is rewritten by
    // mostrarModoAjusteCorte.
    btoAplicarAjusteCorte->setProperty("tag", 0);
    // Shares the apply button's position but stays hidden.
    btoTestarAjusteCorte = botao(g, "btoTestarAjusteCorte", QStringLiteral("Testar"), 162, 23);
    btoTestarAjusteCorte->hide();
    // The whole cut-adjust group waits hidden until mostrarConectado reports a connection.
    gbPartialCutAdjust->hide();

    // Every text change, including the clear done after a press, goes through
    // CutAdjust::editChanged.
    connect(EdtAjusteCorte, &QLineEdit::textChanged, this, &TfrmConfiguracao::EdtAjusteCorteChange);
}

void TfrmConfiguracao::montarFirmware()
{
    GroupFirmware = grupo(this, "GroupFirmware", QStringLiteral("Atualizar firmware"), 8, 188, 440, 108);
    QGroupBox *g = GroupFirmware;
    RD_OP_RX7300 = radio(g, "RD_OP_RX7300", QStringLiteral("RX7300-TH"), 14, 24, 130);
    RD_OP_RX7100 = radio(g, "RD_OP_RX7100", QStringLiteral("RX7100-TH"), 150, 24, 130);
    RD_OP_RX7300->setChecked(true);
    // Shows the path chosen in btoFirmwareClick; the label wraps long paths inside its 50-pixel
    // height.
    lblFirmware = rotulo(g, "lblFirmware", QStringLiteral("Nenhum firmware selecionado."), 14, 52, 296, 50);
    lblFirmware->setWordWrap(true);
    lblFirmware->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    btoFirmware = botao(g, "btoFirmware", QStringLiteral("Carregar"), 320, 22);
    btoAtualizarFirm = botao(g, "btoAtualizarFirm", QStringLiteral("Atualizar"), 320, 58);
    // While an update runs, the progress it has reached is shown every 500 ms.
    m_firmwareTimer = new QTimer(this);
    m_firmwareTimer->setInterval(500);
    connect(m_firmwareTimer, &QTimer::timeout, this, &TfrmConfiguracao::showFirmwareProgress);
}

void TfrmConfiguracao::montarAplicativo()
{
    GroupAplicativo = grupo(this, "GroupAplicativo", QStringLiteral("Aplicativo"), 456, 4, 274, 62);
    QGroupBox *g = GroupAplicativo;
    lblLanguage = rotulo(g, "lblLanguage", QStringLiteral("Linguagem"), 12, 26, 80);
    // cbLanguage shows the language names, while the hidden cbLanguageFiles holds their file names
    // at the same indexes. btoApplyLanguageClick relies on the two lists staying aligned.
    cbLanguage = lista(g, "cbLanguage", {}, 92, 24, 104);
    cbLanguageFiles = lista(g, "cbLanguageFiles", {}, 92, 24, 104);
    cbLanguageFiles->hide();
    // Hidden holder for the stored language file name. carregarIdioma writes it and
    // preencherListaIdiomas passes it to selecionarIdioma.
    lblLanguageFile = rotulo(g, "lblLanguageFile", QStringLiteral("empty"), 12, 26, 80);
    lblLanguageFile->hide();
    RbLinguaAplicar = botao(g, "RbLinguaAplicar", QStringLiteral("Aplicar"), 202, 23, 62);
    // The language list is filled lazily, the first time the list gets focus (see eventFilter).
    cbLanguage->installEventFilter(this);
}

void TfrmConfiguracao::montarEnderecoImpressora()
{
    // Hidden at start. None of the page's state methods shown here ever show it again.
    GroupIP = grupo(this, "GroupIP", QStringLiteral("IP - Ethernet  / Wi-Fi"), 456, 266, 274, 90);
    QGroupBox *g = GroupIP;
    lblIP = rotulo(g, "lblIP", QStringLiteral("IP"), 12, 26, 60);
    lblMascara = rotulo(g, "lblMascara", QStringLiteral("Máscara"), 12, 56, 60);
    QLineEdit *e[4];
    static const char *const ips[4] = {"edtIp1", "edtIp2", "edtIP3", "edtIP4"};
    fixedlayout::octetRow(g, ips, kEnderecoPadrao, 72, 24, 26, e);
    edtIp1 = e[0]; edtIp2 = e[1]; edtIP3 = e[2]; edtIP4 = e[3];
    static const char *const mascaras[4] = {"EdtMask1", "EdtMask2", "EdtMask3", "edtMask4"};
    fixedlayout::octetRow(g, mascaras,
                          {QStringLiteral("255"), QStringLiteral("255"), QStringLiteral("225"),
                           QStringLiteral("222")},
                          72, 56, 26, e);
    EdtMask1 = e[0]; EdtMask2 = e[1]; EdtMask3 = e[2]; edtMask4 = e[3];
    GroupIP->hide();
}

// ----- interface choice -----

void TfrmConfiguracao::trazerParaFrente(QFrame *painel)
{
    for (QFrame *p : {PanelUsb, PanelSerial, PanelParalela, PanelEthernet, PanelZigbee, PanelWireless})
        p->setVisible(p == painel);
    painel->raise();
}

QFrame *TfrmConfiguracao::painelNaFrente() const
{
    // isHidden reflects only an explicit hide, so this works even before the page itself is shown.
    // It returns nullptr only if every panel was hidden.
    for (QFrame *p : {PanelUsb, PanelSerial, PanelParalela, PanelEthernet, PanelZigbee, PanelWireless})
        if (!p->isHidden())
            return p;
    return nullptr;
}

void TfrmConfiguracao::rdbUsbClick() { trazerParaFrente(PanelUsb); }
void TfrmConfiguracao::rdbSerialClick() { trazerParaFrente(PanelSerial); }
void TfrmConfiguracao::rdbParalelaClick() { trazerParaFrente(PanelParalela); }
void TfrmConfiguracao::rdbEthernetClick() { trazerParaFrente(PanelEthernet); }
void TfrmConfiguracao::rdbWirelessClick() { trazerParaFrente(PanelWireless); }
void TfrmConfiguracao::rdbZigbeeClick() { trazerParaFrente(PanelZigbee); }

// ----- Applies -----

void TfrmConfiguracao::aberturaComum(std::function<void()> depois)
{
    emit indicadorPedido(false);
    m_session->printer().run(this, [](PrinterLibrary &lib, Host &) { lib.FechaPorta(); });
    m_aposConexao = [this, depois] {
        posConexao();
        if (depois)
            depois();
    };
    emit conexaoPedida();
}

// std::exchange empties m_aposConexao before the continuation runs. A second report of the same
// connection, or a new request made inside the continuation, therefore cannot run it twice. The
// connection result itself is ignored.
void TfrmConfiguracao::aposConexao(bool)
{
    const std::function<void()> depois = std::exchange(m_aposConexao, {});
    if (depois)
        depois();
}

void TfrmConfiguracao::btoAplicarUSBClick()
{
    aberturaComum();
}

// Unlike the other applies, this one asks for a disconnect and refreshes the port list before
// connecting. The connect is requested whether or not the typed port was found, because the
// refresh runs its callback in both cases.
void TfrmConfiguracao::btoAplicarSerialClick()
{
    emit indicadorPedido(false);
    emit desconexaoPedida();
    m_session->printer().run(this, [](PrinterLibrary &lib, Host &) { lib.FechaPorta(); });
    atualizarListaPortas(cmbPorta->currentText(), false, [this] {
        m_aposConexao = [this] { posConexao(); };
        emit conexaoPedida();
    });
}

// The busy cursor is set now and cleared by the continuation, after posConexao has queued its
// work.
void TfrmConfiguracao::btoEthernetClick()
{
    m_session->host().setBusyCursor(true);
    aberturaComum([this] { m_session->host().setBusyCursor(false); });
}

// Applying the wireless choice follows exactly the same path as Ethernet.
void TfrmConfiguracao::RbApplyWirelessClick()
{
    btoEthernetClick();
}

void TfrmConfiguracao::btoAplicarParalelaClick()
{
    // SPP counts only while the parallel radio is chosen. In that case firmware update and log
    // reading are disabled, and every other case enables them again.
    const bool spp = rdbParalela->isChecked() && cbSPP->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(btoFirmware), static_cast<QWidget *>(btoAtualizarFirm),
                       static_cast<QWidget *>(GroupFirmware)})
        w->setEnabled(!spp);
    emit leituraLogHabilitada(!spp);

    // Once connected, the parallel mode is read on the printer runner: 1 shows "EPP", any other
    // positive value shows "Nibble", and 0 or less hides the label.
    aberturaComum([this] {
        m_session->printer().run(
            this, [](PrinterLibrary &lib, Host &) { return lib.GetParallelMode(); },
            [this](int modo) {
                if (modo > 0) {
                    lMode->setText(modo == 1 ? QStringLiteral("EPP") : QStringLiteral("Nibble"));
                    lMode->show();
                } else {
                    lMode->hide();
                }
            });
    });
}

void TfrmConfiguracao::btZigbeeApplyClick()
{
    // After posConexao, the main window is asked to check the printer's busy state.
    aberturaComum([this] { emit verificacaoBusyPedida(); });
}

void TfrmConfiguracao::posConexao()
{
    Session *sessao = m_session;
    // The port name gets "\r\n" appended so that only a whole entry of the returned list matches.
    // For example, "COM1\r\n" is not found inside "COM10\r\n".
    const QByteArray porta = cmbPorta->currentText().toLatin1() + "\r\n";
    sessao->printer().run(this, [sessao, porta](PrinterLibrary &lib, Host &) {
        // Model 5 is passed on as it is, and the virtual-port search is skipped. Every other model
        // is configured as 6, and as 7 when the chosen port is in the virtual list.
        if (sessao->modeloImpressora == 5) {
            lib.ConfiguraModeloImpressora(5);
            return;
        }
        lib.ConfiguraModeloImpressora(6);
        sessao->serialVirtual = false;
        // The library writes the list into this buffer, which is pre-sized to 1000 spaces.
        QByteArray lista(1000, ' ');
        if (lib.FoundSerialVirtual(lista, 0) == 1 && lista.contains(porta)) {
            sessao->serialVirtual = true;
            lib.ConfiguraModeloImpressora(7);
        }
    });
}

// ----- serial port list -----

void TfrmConfiguracao::atualizarListaPortas(const QString &nome, bool inicial, std::function<void()> depois)
{
    // Carries both the search result and the buffer back from the runner in one return value.
    struct Lista
    {
        bool encontrada = false;
        QByteArray buffer;
    };
    m_session->printer().run(
        this,
        [](PrinterLibrary &lib, Host &) {
            Lista l;
            l.buffer = QByteArray(1000, ' ');
            l.encontrada = lib.FoundSerialVirtual(l.buffer, 1) == 1;
            return l;
        },
        [this, nome, inicial, depois](const Lista &l) {
            mostrarListaPortas(l.encontrada ? linhasDaLista(l.buffer) : QStringList(), nome, inicial);
            if (depois)
                depois();
        });
}

void TfrmConfiguracao::mostrarListaPortas(const QStringList &portas, const QString &nome, bool inicial)
{
    cmbPorta->clear();
    cmbPorta->addItems(portas);
    // A bare "COM", with no number, selects nothing and shows no message.
    if (nome == QLatin1String("COM")) {
        cmbPorta->setCurrentIndex(-1);
        return;
    }
    // Matching is exact and case-sensitive. A missing name is kept as the edit text with no item
    // selected, e.g. "COM9" when only COM1 and COM3 are listed. The message appears only when
    // inicial is false.
    const int pos = cmbPorta->findText(nome, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pos >= 0) {
        cmbPorta->setCurrentIndex(pos);
        return;
    }
    cmbPorta->setCurrentIndex(-1);
    cmbPorta->setEditText(nome);
    if (inicial)
        return;
    caixaMensagem(m_session->host(), translate(QStringLiteral("The port ")) + translate(nome)
                                          + translate(QStringLiteral(" it was not found!")) + QStringLiteral("\r\n")
                                          + translate(QStringLiteral("Please, select another port.")));
    cmbPorta->setFocus();
}

void TfrmConfiguracao::BT_RefreshClick()
{
    atualizarListaPortas(cmbPorta->currentText(), false, [this] { cmbPorta->setFocus(); });
}

// A text that numeroPorta accepts is rewritten in its canonical "COM" plus number form, and true
// is returned. Anything else shows the format message, puts the focus back in the list and returns
// false. Both exit handlers ignore the result.
bool TfrmConfiguracao::verificarNomePorta(QComboBox *lista)
{
    const QString texto = lista->currentText();
    if (const auto numero = numeroPorta(texto)) {
        const QString nome = QStringLiteral("COM") + QString::number(*numero);
        if (nome != texto)
            lista->setEditText(nome);
        return true;
    }
    caixaMensagem(m_session->host(),
                  translate(QStringLiteral("The name of the port is invalid because it isn't in \"COMxxx\" format"))
                      + QStringLiteral("\r\n") + translate(QStringLiteral("Please, correct the name of the port")));
    lista->setFocus();
    return false;
}

void TfrmConfiguracao::cmbPortaExit() { verificarNomePorta(cmbPorta); }
void TfrmConfiguracao::cbZigbeePortExit() { verificarNomePorta(cbZigbeePort); }

// ----- other handlers of the communication group -----

void TfrmConfiguracao::cbSPPClick()
{
    // The SPP box sends 1 when ticked and 0 when cleared.
    const int unidirecional = cbSPP->isChecked() ? 1 : 0;
    m_session->printer().run(this, [unidirecional](PrinterLibrary &lib, Host &) { lib.ForceUnidirectional(unidirecional); });
}

void TfrmConfiguracao::btoProcurarClick()
{
    // The network dialog is asked for in wireless mode only while the Wireless radio is chosen.
    // RbConfigClick always asks for wireless mode.
    emit dialogoRedePedido(rdbWireless->isChecked());
}

void TfrmConfiguracao::RbConfigClick()
{
    emit dialogoRedePedido(true);
}

// An empty text (arrows, shift and similar) and control characters below 32, such as backspace (8)
// or tab (9), pass through so the edits can still be edited. Among printable characters, only hex
// digits pass.
bool TfrmConfiguracao::teclaMacAceita(const QString &texto)
{
    if (texto.isEmpty())
        return true; // keys without text (arrows, shift...) are not characters
    const QChar c = texto.at(0);
    if (c.unicode() < 32)
        return true;
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

bool TfrmConfiguracao::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == eZigbeeMac2 || watched == eZigbeeMac1 || watched == eZigbeeMac0)) {
        // Returning true swallows the key, so the edit never receives it.
        if (!teclaMacAceita(static_cast<QKeyEvent *>(event)->text()))
            return true;
    }
    if (event->type() == QEvent::FocusIn && watched == cbLanguage)
        cbLanguageEnter();

    // The flag stops a second check while one is running, because the message box raised by
    // verificarNomePorta takes the focus and fires another FocusOut.
    if (event->type() == QEvent::FocusOut && !m_verificandoPorta) {
        const auto motivo = static_cast<QFocusEvent *>(event)->reason();
        // Leaving by the keyboard or the mouse; a box or a popup taking the focus is not leaving.
        const bool saida = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason
                           || motivo == Qt::MouseFocusReason || motivo == Qt::ShortcutFocusReason
                           || motivo == Qt::OtherFocusReason;
        QComboBox *alvo = nullptr;
        if (watched == cmbPorta || watched == cmbPorta->lineEdit())
            alvo = cmbPorta;
        else if (watched == cbZigbeePort || watched == cbZigbeePort->lineEdit())
            alvo = cbZigbeePort;
        if (alvo && saida && m_session) {
            // Checked once the focus has settled, so that moving inside the list is not leaving it.
            QTimer::singleShot(0, this, [this, alvo] {
                QWidget *foco = QApplication::focusWidget();
                if (m_verificandoPorta || (foco && (foco == alvo || alvo->isAncestorOf(foco))))
                    return;
                m_verificandoPorta = true;
                if (alvo == cmbPorta)
                    cmbPortaExit();
                else
                    cbZigbeePortExit();
                m_verificandoPorta = false;
            });
        }
    }
    // Events are never consumed here except the rejected MAC keys, so the watched widgets still
    // get them.
    return QWidget::eventFilter(watched, event);
}

// ----- print settings, partial cut -----

void TfrmConfiguracao::btoAplicarImpressaoClick()
{
    // Only the three list indexes are copied for the runner; PrintSettings::apply interprets them
    // there.
    PrintSettings::Selection escolha;
    escolha.intensityIndex = cmbQualidade->currentIndex();
    escolha.widthIndex = cmbLargura->currentIndex();
    escolha.priorityIndex = cmbPrioridade->currentIndex();
    m_session->printer().run(
        this,
        [escolha](PrinterLibrary &lib, Host &host) {
            PrintSettings::apply(lib, host, escolha, [&host](const Failure &falha) { caixaErro(host, falha.text()); });
        },
        [this] { emit verificacaoStatusPedida(); });
}

// The runner works on a copy of m_ajusteCorte, and the press result and updated copy come back in
// one Resultado. The page's state is replaced only on the page side, after the press has finished.
void TfrmConfiguracao::btoAplicarAjusteCorteClick()
{
    struct Resultado
    {
        CutAdjust ajuste;
        CutAdjust::Press press;
    };
    const QString texto = EdtAjusteCorte->text();
    const CutAdjust ajuste = m_ajusteCorte;
    m_session->printer().run(
        this,
        [texto, ajuste](PrinterLibrary &lib, Host &host) {
            Resultado r{ajuste, {}};
            r.press = r.ajuste.press(texto, lib, host,
                                     [&host](const Failure &falha) { mensagem(host, falha.text(), Host::Error); });
            return r;
        },
        [this](const Resultado &r) {
            m_ajusteCorte = r.ajuste;
            if (!r.press.parseError.isEmpty()) {
                // Not a whole number: the same box as any error the application does not handle.
                caixaErroAplicacao(m_session->host(), r.press.parseError);
                return;
            }
            if (r.press.clearEdit) {
                // Clearing a non-empty edit emits textChanged, so editChanged runs on the state
                // just stored before the caption is refreshed below.
                EdtAjusteCorte->clear();
                EdtAjusteCorte->setFocus();
            }
            mostrarModoAjusteCorte();
        });
}

void TfrmConfiguracao::EdtAjusteCorteChange()
{
    m_ajusteCorte.editChanged();
    mostrarModoAjusteCorte();
}

void TfrmConfiguracao::mostrarModoAjusteCorte()
{
    // The button's tag and caption follow the adjuster's current mode, with the caption going
    // through translate.
    btoAplicarAjusteCorte->setProperty("tag", int(m_ajusteCorte.mode()));
    btoAplicarAjusteCorte->setText(translate(m_ajusteCorte.captionKey()));
}

// ----- firmware -----

void TfrmConfiguracao::setProgressWindow(DrivenProgress window)
{
    // A DrivenProgress that converts to false means no progress window is shown.
    m_progressWindow = std::move(window);
}

void TfrmConfiguracao::btoFirmwareClick()
{
    // The RX7300 radio looks for .zip packages, and the other radio for .bin images. Cancelling
    // the dialog keeps the file chosen before.
    const QString filtro = RD_OP_RX7300->isChecked() ? QStringLiteral("zip Files (*.zip)|*.zip")
                                                     : QStringLiteral("bin Files (*.bin)|*.bin");
    const QString arquivo = m_session->host().openFileName(this, QString(), QString(), filtro);
    if (arquivo.isEmpty())
        return;
    m_firmwareFile = arquivo;
    lblFirmware->setText(arquivo);
}

void TfrmConfiguracao::btoAtualizarFirmClickRX7300()
{
    startFirmwareUpdate(FirmwareUpdate::Mode::Package);
}

void TfrmConfiguracao::btoAtualizarFirmClickRX7100()
{
    startFirmwareUpdate(FirmwareUpdate::Mode::Image);
}

void TfrmConfiguracao::startFirmwareUpdate(FirmwareUpdate::Mode mode)
{
    // Two guards come first: a file must be loaded, and m_firmwareProgress stays set from the
    // start of an update until it finishes.
    if (m_firmwareFile.isEmpty()) {
        mensagem(m_session->host(), translate(QStringLiteral("A firmware must be loaded before updating!")),
                 Host::Information);
        return;
    }
    // One update at a time.
    if (m_firmwareProgress)
        return;

    FirmwareUpdate::Request pedido;
    pedido.mode = mode;
    pedido.file = m_firmwareFile;
    pedido.connection = parametrosConexao();
    // The interface is read once, at the start, so the final report uses the interface the update
    // ran on.
    const bool ethernet = rdbEthernet->isChecked();

    // The shared Progress is filled in by FirmwareUpdate::transfer on the runner and read by the
    // timer on the page side. m_firmwareProgress keeps it alive between the two.
    auto progresso = std::make_shared<FirmwareUpdate::Progress>();
    m_firmwareProgress = progresso;
    emit firmwareUpdateStarted();
    // A -1 can never equal a real value, so the first showFirmwareProgress always moves the
    // window.
    m_shownProgress = -1;
    if (m_progressWindow)
        m_progressWindow.show();
    showFirmwareProgress();
    m_firmwareTimer->start();

    Session *sessao = m_session;
    sessao->printer().run(
        this,
        [pedido, progresso, sessao](PrinterLibrary &lib, Host &host) {
            return FirmwareUpdate::transfer(lib, host, *sessao, pedido, *progresso);
        },
        [this, mode, ethernet](const FirmwareUpdate::Outcome &o) { finishFirmwareUpdate(mode, ethernet, o); });
}

void TfrmConfiguracao::showFirmwareProgress()
{
    if (!m_firmwareProgress || !m_progressWindow)
        return;
    // The window is moved only when the value changes, so the 500 ms ticks do not repeat the same
    // position.
    const int valor = m_firmwareProgress->value();
    if (valor != m_shownProgress) {
        m_shownProgress = valor;
        m_progressWindow.setPosition(valor);
    }
}

void TfrmConfiguracao::finishFirmwareUpdate(FirmwareUpdate::Mode mode, bool ethernet,
                                            const FirmwareUpdate::Outcome &o)
{
    // The timer stops first and the last value is shown, so the window holds the final progress
    // before it closes.
    m_firmwareTimer->stop();
    showFirmwareProgress();
    // The announced total counts version.ver, which is not sent: a whole transfer reads 100.
    if (o.succeeded() && m_progressWindow && m_shownProgress != 100)
        m_progressWindow.setPosition(100);
    if (m_progressWindow)
        m_progressWindow.close();
    // On failure, the progress is released and firmwareUpdateFinished carries the outcome's
    // result. Here the page does not ask for a reconnect.
    if (!o.succeeded()) {
        // The update closed the port: the window shows it disconnected behind the message.
        if (o.portClosed)
            emit desconexaoPedida();
        FirmwareUpdate::report(m_session->host(), o, ethernet);
        m_firmwareProgress.reset();
        emit firmwareUpdateFinished(o.result);
        return;
    }
    FirmwareUpdate::report(m_session->host(), o, ethernet);
    m_session->host().setBusyCursor(true);
    // On success, m_firmwareProgress stays set until the reconnect preparation has run, so no
    // second update can start in between. This continuation clears the busy cursor but does not
    // run posConexao, unlike aberturaComum.
    m_session->printer().run(
        this, [mode](PrinterLibrary &lib, Host &host) { FirmwareUpdate::prepareReconnect(lib, host, mode); },
        [this] {
            m_firmwareProgress.reset();
            // The connect with its error boxes and the model detected afresh.
            m_aposConexao = [this] { m_session->host().setBusyCursor(false); };
            emit conexaoPedida();
            emit firmwareUpdateFinished(1);
        });
}

// ----- language -----

void TfrmConfiguracao::preencherListaIdiomas()
{
    // The list is filled only once; later focus events find it populated and return at once.
    if (cbLanguage->count() > 0)
        return;
    const QList<Idioma> idiomas = descobrirIdiomas(DataFiles::languageFolder());
    for (const Idioma &i : idiomas) {
        cbLanguage->addItem(i.nome);
        cbLanguageFiles->addItem(i.arquivo);
    }
    // The stored file name (lblLanguageFile) chooses the starting index among the discovered
    // languages.
    cbLanguage->setCurrentIndex(selecionarIdioma(idiomas, lblLanguageFile->text()));
}

void TfrmConfiguracao::cbLanguageEnter()
{
    preencherListaIdiomas();
}

void TfrmConfiguracao::btoApplyLanguageClick()
{
    // The file name is taken from the hidden list at the visible list's index. With nothing
    // selected, itemText returns an empty string.
    const QString arquivo = cbLanguageFiles->itemText(cbLanguage->currentIndex());
    // The choice is stored at once; an empty selection never replaces the stored language.
    if (!arquivo.isEmpty())
        SettingsStore::application().write(QStringLiteral("LanguageFile"), arquivo);
    loadLanguage(arquivo);
    traduzir();

    // After the texts are translated, the printer is sent the language derived from the same file
    // name. A status check follows only when the send returns 1.
    const int linguagem = CommandSet::printerLanguageFor(arquivo);
    m_session->printer().run(
        this, [linguagem](PrinterLibrary &lib, Host &) { return CommandSend::setPrinterLanguage(lib, linguagem); },
        [this](int r) {
            if (r == 1)
                emit verificacaoStatusPedida();
        });
}

void TfrmConfiguracao::traduzir()
{
    // Captions are applied to the top-level window, so the pages around this one are translated as
    // well.
    Captions::apply(window());
}

// ----- the page's part of the window's states -----

ParametrosConexao TfrmConfiguracao::parametrosConexao() const
{
    ParametrosConexao p;
    // The first checked radio wins, in this order. Ethernet and Wireless both map to Rede, and
    // with no radio checked the type keeps ParametrosConexao's default.
    if (rdbSerial->isChecked())
        p.tipo = TipoInterface::Serial;
    else if (rdbParalela->isChecked())
        p.tipo = TipoInterface::Paralela;
    else if (rdbUsb->isChecked())
        p.tipo = TipoInterface::Usb;
    else if (rdbEthernet->isChecked() || rdbWireless->isChecked())
        p.tipo = TipoInterface::Rede;
    else if (rdbZigbee->isChecked())
        p.tipo = TipoInterface::Zigbee;
    p.portaSerial = cmbPorta->currentText();
    p.taxaSerial = cmbTaxaTransmissao->currentText();
    p.flowControl = cmbFlowControl->currentText();
    p.portaParalela = cmbParalela->currentText();
    p.spp = cbSPP->isChecked();
    p.portaUsb = cmbUSB->currentText();
    p.enderecoIp = EdtIPConf1->text() + u'.' + EdtIPConf2->text() + u'.' + EdtIPConf3->text() + u'.' + EdtIPConf4->text();
    p.portaZigbee = cbZigbeePort->currentText();
    p.taxaZigbee = cbZigbeeRate->currentText();
    p.mac2 = eZigbeeMac2->text();
    p.mac1 = eZigbeeMac1->text();
    p.mac0 = eZigbeeMac0->text();
    return p;
}

bool TfrmConfiguracao::interfaceParalela() const
{
    return rdbParalela->isChecked();
}

bool TfrmConfiguracao::interfaceRede() const
{
    return parametrosConexao().tipo == TipoInterface::Rede;
}

void TfrmConfiguracao::mostrarDesconectado()
{
    GroupPrinting->hide();
    GroupFirmware->hide();
    GroupIP->hide();
    gbPartialCutAdjust->hide();
}

// The firmware group is shown even when conectado is false; printing and cut adjustment need a
// connection. A non-empty virtual port name replaces the port text.
void TfrmConfiguracao::mostrarConectado(bool conectado, const QString &portaVirtual)
{
    if (conectado) {
        if (!portaVirtual.isEmpty())
            cmbPorta->setEditText(portaVirtual);
        GroupPrinting->show();
        gbPartialCutAdjust->show();
    }
    GroupFirmware->show();
}

void TfrmConfiguracao::habilitarGrupos(bool pronto)
{
    // Enables or disables the printing, cut-adjust and firmware groups together.
    for (QWidget *grupo : {static_cast<QWidget *>(GroupPrinting), static_cast<QWidget *>(gbPartialCutAdjust),
                           static_cast<QWidget *>(GroupFirmware)})
        grupo->setEnabled(pronto);
}

void TfrmConfiguracao::adaptarModelo(bool rx7300)
{
    static const QStringList kLarguras7 = {
        QStringLiteral("58 / 48"), QStringLiteral("76 / 72"), QStringLiteral("80 / 72"), QStringLiteral("80 / 76"),
        QStringLiteral("82.5 / 72"), QStringLiteral("82.5 / 76"), QStringLiteral("82.5 / 80")};
    static const QStringList kLarguras10 =
        kLarguras7 + QStringList{QStringLiteral("76 / 64"), QStringLiteral("80 / 64"), QStringLiteral("82.5 / 64")};

    // The first fill takes the stored width; later fills keep the operator's position.
    const int larguraEscolhida = m_larguraPendente.value_or(cmbLargura->currentIndex());
    m_larguraPendente.reset();
    cmbLargura->clear();
    // An RX7300 fixes the firmware choice to RX7300, locks both firmware radios and disables
    // Zigbee. Any other model unlocks both firmware radios and the parallel radio and gets ten
    // widths.
    if (rx7300) {
        RD_OP_RX7300->setChecked(true);
        RD_OP_RX7300->setEnabled(false);
        RD_OP_RX7100->setEnabled(false);
        cmbLargura->addItems(kLarguras7);
        rdbZigbee->setEnabled(false);
    } else {
        RD_OP_RX7100->setChecked(true);
        RD_OP_RX7100->setEnabled(true);
        RD_OP_RX7300->setEnabled(true);
        rdbParalela->setEnabled(true);
        cmbLargura->addItems(kLarguras10);
    }
    // A remembered position the new list does not have selects nothing.
    cmbLargura->setCurrentIndex(larguraEscolhida < cmbLargura->count() ? larguraEscolhida : -1);
}

// Hides the Parallel and Zigbee radios and moves Wireless to Parallel's x (220), so the row has no
// gap. It also relabels the two firmware radios.
void TfrmConfiguracao::aplicarMarca()
{
    rdbParalela->hide();
    rdbZigbee->hide();
    rdbWireless->show();
    rdbWireless->move(rdbParalela->x(), rdbWireless->y());
    RD_OP_RX7300->setText(QStringLiteral("RX7300"));
    RD_OP_RX7100->setText(QStringLiteral("RX5500"));
}

void TfrmConfiguracao::aoMostrar()
{
    show();
    GroupPrinting->hide();
    // An empty port text picks the first listed port, when there is one.
    if (cmbPorta->currentText().isEmpty() && cmbPorta->count() > 0)
        cmbPorta->setCurrentIndex(0);
    btoFirmware->setEnabled(true);
    btoAtualizarFirm->setEnabled(true);
    GroupFirmware->show();
    GroupFirmware->setEnabled(true);
    GroupIP->hide();
}

// On the first call, the language list is filled and the choice applied, which writes the store
// and sends the language to the printer. Every call then re-translates the window.
void TfrmConfiguracao::iniciarIdioma()
{
    if (cbLanguage->count() == 0) {
        preencherListaIdiomas();
        btoApplyLanguageClick();
    }
    traduzir();
}

void TfrmConfiguracao::restaurarPorta(const QString &inicial)
{
    // The port text is replaced by inicial only when portaValida rejects the current text.
    if (!portaValida(cmbPorta->currentText()))
        cmbPorta->setEditText(inicial);
}

void TfrmConfiguracao::definirEnderecoEthernet(const QStringList &octetos)
{
    QLineEdit *const campos[4] = {EdtIPConf1, EdtIPConf2, EdtIPConf3, EdtIPConf4};
    // Missing octets clear their edits, and octets beyond the fourth are ignored.
    for (int i = 0; i < 4; ++i)
        campos[i]->setText(i < octetos.size() ? octetos[i] : QString());
}

// ----- remembered settings -----

namespace {

// The number after "COM" as the store keeps it; nullopt when the text has none.
std::optional<qint32> numeroArmazenado(const QString &porta)
{
    // mid(3) skips the first three characters, whatever they are. For example, "COM12" gives 12,
    // while "COM" or "COMx" fail toInt and give nullopt. Only the low 16 bits of the number are
    // kept.
    bool ok = false;
    const int n = porta.mid(3).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return qint32(n & 0xFFFF);
}

// The port box shows "COM<n>" for a stored number 1-255, listed or not.
void carregarPorta(SettingsStore &store, const QString &nome, QComboBox *lista)
{
    const auto n = store.integer(nome);
    if (!n)
        return;
    // A stored value is accepted only if it survives the 16-bit mask unchanged and lies in 1..255,
    // so negative or larger values leave the list as designed. For example, 4 becomes "COM4": it
    // is selected if listed, or set as the edit text otherwise.
    const int numero = *n & 0xFFFF;
    if (*n != numero || numero < 1 || numero > 255)
        return;
    const QString texto = QStringLiteral("COM") + QString::number(numero);
    const int pos = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
    lista->setCurrentIndex(pos);
    if (pos < 0)
        lista->setEditText(texto);
}

// "a.b.c.d" into four edits; a text without three dots is not an address and is ignored.
void carregarEndereco(SettingsStore &store, const QString &nome, std::initializer_list<QLineEdit *> campos)
{
    const auto t = store.text(nome);
    // Texts with fewer than three dots leave the edits as they are. The fourth edit receives
    // everything after the third dot, so "1.2.3.4.5" gives 1, 2, 3 and "4.5".
    if (!t || t->count(u'.') < 3)
        return;
    int i = 0;
    for (QLineEdit *c : campos) {
        c->setText(i < 3 ? t->section(u'.', i, i) : t->section(u'.', 3));
        ++i;
    }
}

QString endereco(std::initializer_list<const QLineEdit *> campos)
{
    QStringList partes;
    for (const QLineEdit *c : campos)
        partes << c->text();
    // Empty edits still produce empty parts between the dots, so the saved text always has three
    // dots.
    return partes.join(u'.');
}

} // namespace

void TfrmConfiguracao::carregarIdioma(SettingsStore &store)
{
    // An absent or empty stored name keeps the label's design text.
    if (const auto arquivo = store.text(QStringLiteral("LanguageFile")); arquivo && !arquivo->isEmpty())
        lblLanguageFile->setText(*arquivo);
}

int TfrmConfiguracao::idiomaDoArquivo(const QString &arquivo)
{
    // Comparison is case-insensitive: "ptbr.vh" gives 0, "es.vh" gives 2, and any other name,
    // including an empty one, gives 1.
    const QString nome = arquivo.toLower();
    if (nome == QLatin1String("ptbr.vh"))
        return 0;
    if (nome == QLatin1String("es.vh"))
        return 2;
    return 1;
}

void TfrmConfiguracao::carregarPortaSerial(SettingsStore &store)
{
    // Re-reads only the serial port, using the same range and listing rules as carregar.
    carregarPorta(store, QStringLiteral("PortaSerial"), cmbPorta);
}

void TfrmConfiguracao::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    if (const auto i = store.integer(QStringLiteral("Comunicacao"))) {
        // setChecked does not emit clicked, so each case calls its radio's handler to bring the
        // matching panel forward. Values outside 0..5 leave the USB design choice in place. The
        // numbers must match the mapping in salvar.
        switch (*i) {
        case 0: rdbSerial->setChecked(true); rdbSerialClick(); break;
        case 1: rdbParalela->setChecked(true); rdbParalelaClick(); break;
        case 2: rdbUsb->setChecked(true); rdbUsbClick(); break;
        case 3: rdbEthernet->setChecked(true); rdbEthernetClick(); break;
        case 4: rdbWireless->setChecked(true); rdbWirelessClick(); break;
        case 5: rdbZigbee->setChecked(true); rdbZigbeeClick(); break;
        default: break;
        }
    }
    loadIndex(store, QStringLiteral("FlowControl"), cmbFlowControl);
    carregarEndereco(store, QStringLiteral("IP_Comunicacao"), {EdtIPConf1, EdtIPConf2, EdtIPConf3, EdtIPConf4});
    carregarEndereco(store, QStringLiteral("IP"), {edtIp1, edtIp2, edtIP3, edtIP4});
    carregarEndereco(store, QStringLiteral("Mascara"), {EdtMask1, EdtMask2, EdtMask3, edtMask4});
    carregarPorta(store, QStringLiteral("PortaSerial"), cmbPorta);
    carregarPorta(store, QStringLiteral("ZigbeePort"), cbZigbeePort);
    loadIndex(store, QStringLiteral("ZigbeeRate"), cbZigbeeRate);
    loadText(store, QStringLiteral("ZigbeeMac2"), eZigbeeMac2);
    loadText(store, QStringLiteral("ZigbeeMac1"), eZigbeeMac1);
    loadText(store, QStringLiteral("ZigbeeMac0"), eZigbeeMac0);
    loadIndex(store, QStringLiteral("PortaParalela"), cmbParalela);
    loadIndex(store, QStringLiteral("TaxaSerial"), cmbTaxaTransmissao);
    loadIndex(store, QStringLiteral("InterfaceUSB"), cmbUSB);
    loadIndex(store, QStringLiteral("ConfiguracaoQualidade"), cmbQualidade);
    // The width list is filled only once the printer's model is known: until then the
    // stored position waits for it.
    if (const auto i = store.integer(QStringLiteral("ConfiguracaoLargura")); i && *i >= -1) {
        if (cmbLargura->count() == 0)
            m_larguraPendente = *i;
        else if (*i < cmbLargura->count())
            cmbLargura->setCurrentIndex(*i);
    }
    loadIndex(store, QStringLiteral("ConfiguracaoPrioridade"), cmbPrioridade);
    loadCheck(store, QStringLiteral("SPP"), cbSPP);
    loadText(store, QStringLiteral("AjusteCorte"), EdtAjusteCorte);
}

void TfrmConfiguracao::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    saveInt(store, QStringLiteral("ConfiguracaoQualidade"), cmbQualidade->currentIndex());
    // A position still pending, because the model never became known, is written back unchanged,
    // so a session without a printer does not lose it.
    saveInt(store, QStringLiteral("ConfiguracaoLargura"), m_larguraPendente.value_or(cmbLargura->currentIndex()));
    saveInt(store, QStringLiteral("ConfiguracaoPrioridade"), cmbPrioridade->currentIndex());
    // USB's 2 is the fallback when none of the other radios is checked. It mirrors the switch in
    // carregar.
    qint32 interface = 2;
    if (rdbSerial->isChecked())
        interface = 0;
    else if (rdbParalela->isChecked())
        interface = 1;
    else if (rdbEthernet->isChecked())
        interface = 3;
    else if (rdbWireless->isChecked())
        interface = 4;
    else if (rdbZigbee->isChecked())
        interface = 5;
    saveInt(store, QStringLiteral("Comunicacao"), interface);
    // A port text without a number is not written: the stored port stays.
    if (const auto n = numeroArmazenado(cmbPorta->currentText()))
        saveInt(store, QStringLiteral("PortaSerial"), *n);
    saveInt(store, QStringLiteral("PortaParalela"), cmbParalela->currentIndex());
    saveInt(store, QStringLiteral("TaxaSerial"), cmbTaxaTransmissao->currentIndex());
    saveInt(store, QStringLiteral("FlowControl"), cmbFlowControl->currentIndex());
    saveInt(store, QStringLiteral("InterfaceUSB"), cmbUSB->currentIndex());
    if (const auto n = numeroArmazenado(cbZigbeePort->currentText()))
        saveInt(store, QStringLiteral("ZigbeePort"), *n);
    saveInt(store, QStringLiteral("ZigbeeRate"), cbZigbeeRate->currentIndex());
    saveText(store, QStringLiteral("ZigbeeMac2"), eZigbeeMac2->text());
    saveText(store, QStringLiteral("ZigbeeMac1"), eZigbeeMac1->text());
    saveText(store, QStringLiteral("ZigbeeMac0"), eZigbeeMac0->text());
    saveText(store, QStringLiteral("IP_Comunicacao"), endereco({EdtIPConf1, EdtIPConf2, EdtIPConf3, EdtIPConf4}));
    saveText(store, QStringLiteral("IP"), endereco({edtIp1, edtIp2, edtIP3, edtIP4}));
    saveText(store, QStringLiteral("Mascara"), endereco({EdtMask1, EdtMask2, EdtMask3, edtMask4}));
    saveCheck(store, QStringLiteral("SPP"), cbSPP);
    saveText(store, QStringLiteral("AjusteCorte"), EdtAjusteCorte->text());
}
