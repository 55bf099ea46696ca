// Design state of every page and dialog: the controls that matter are found by name,
// with their class, design caption, list items, visibility, enabled state and defaults.

#include "CaptionKeys.h"
#include "PageFactory.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>
#include <memory>

namespace {

// One instance of each page for the whole run, freed while the application still exists.
std::map<QString, std::unique_ptr<QWidget>> &pageCache()
{
    // Owning pointers, so clearing the map deletes every cached page.
    static std::map<QString, std::unique_ptr<QWidget>> pages;
    return pages;
}

// Returns the shared instance of a class, building it on first request. Nothing that reads pages
// through here changes them, so each test still sees the design state.
QWidget *page(const QString &className)
{
    auto &pages = pageCache();
    // Registered on the first call only, while the map is still empty. Qt runs post routines while
    // the QCoreApplication is being destroyed, so the widgets are deleted before the application.
    // The map's own static destructor would run after the application is gone.
    if (pages.empty())
        qAddPostRoutine([] { pageCache().clear(); });
    // operator[] inserts an empty slot for a new name. For a name createPage does not know, the
    // slot stays null and the caller's ASSERT reports it.
    auto &slot = pages[className];
    if (!slot)
        slot.reset(createPage(className));
    return slot.get();
}

// A null text or an empty items list means the test does not look at that part. visible and
// enabled default to true, so most rows state only the exceptions.
struct Expect
{
    const char *page;
    const char *name;
    const char *cls;
    const char *text = nullptr; // caption, group title or edit text
    QStringList items = {};     // list items, or grid column headers in order
    bool visible = true;        // design visibility
    bool enabled = true;
    // Further Qt properties with their design values ("checked", "maxLength", "x", ...).
    std::vector<std::pair<const char *, QVariant>> props = {};
};

// Lets GoogleTest print a row as page::name in failure messages instead of as raw bytes.
std::ostream &operator<<(std::ostream &os, const Expect &e)
{
    return os << e.page << "::" << e.name;
}

// The order matters. QGroupBox is tested before the buttons, and QCheckBox, QRadioButton and
// QPushButton all land in the QAbstractButton branch. Any other widget gives an empty string, so a
// text on such a row could only match an empty one.
QString textOf(QWidget *w)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *dialog = qobject_cast<QDialog *>(w))
        return dialog->windowTitle();
    return {};
}

// Returns combo items in order, or the horizontal header texts of a grid. A column without a
// header item counts as an empty string, which is what the "" entries in the column lists match.
// Other widgets give an empty list.
QStringList itemsOf(QWidget *w)
{
    QStringList items;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto *grid = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *header = grid->horizontalHeaderItem(c);
            items << (header ? header->text() : QString());
        }
    }
    return items;
}

const QStringList barcodeTypes = {"EAN8", "EAN13", "CODE39", "CODE93", "CODE128",
                                  "PDF 417", "UPCA", "UPCE", "ITF", "MSI",
                                  "ISBN", "PLESSEY", "CODABAR"};

const QStringList codePages = {"437", "850", "858", "860", "862", "864", "866",
                               "UTF8", "Big-5E", "JIS", "SHIFT JIS", "GB2312", "EUC-CN"};

const QStringList codeSystems = {"Unicode(UTF8)", "Traditional Chinese(BIG5E)",
                                 "Simplified Chinese(EUC-CN)", "Japanese(Shift JIS)",
                                 "International"};

const QStringList wiredColumns = {"nº", "IP", "Porta", "MAC", "Status", "Netmask", "", ""};
// The 8 wired columns plus 5 unnamed ones, 13 in all, which is the count the network-dialog test
// expects.
const QStringList wirelessColumns = wiredColumns + QStringList{"", "", "", "", ""};

const QStringList channels = {"2.412 GHz - CH 1",  "2.417 GHz - CH 2", "2.422 GHz - CH 3",
                              "2.427 GHz - CH 4",  "2.432 GHz - CH 5", "2.437 GHz - CH 6",
                              "2.442 GHz - CH 7",  "2.447 GHz - CH 8", "2.452 GHz - CH 9",
                              "2.457 GHz - CH 10", "2.462 GHz - CH 11"};

// Named so rows read on or off. They are compared with the bool QVariant that property("checked")
// returns.
const QVariant on = true;
const QVariant off = false;
// The design fill of the Shape controls, compared through their brushColor property.
const QColor idleGrey(0xBB, 0xBB, 0xBB);

// Rows are grouped by page. cls is matched with QObject::inherits, so a subclass of the named
// class also passes, including page classes such as TfrmBitmap. props are Qt properties read by
// name; a name the widget lacks gives an invalid QVariant, which fails the comparison.
const Expect expectations[] = {
    // Text page
    {.page = "TfrmImpressao", .name = "lblTextoImpressao", .cls = "QLabel",
     .text = "Impressão de texto"},
    {.page = "TfrmImpressao", .name = "gpbTipoImpressao", .cls = "QGroupBox",
     .text = "Tipo de impressão", .props = {{"y", 57}}},
    {.page = "TfrmImpressao", .name = "gpbTipoFormatacao", .cls = "QGroupBox",
     .text = "Tipo de formatação", .props = {{"y", 57}}},
    {.page = "TfrmImpressao", .name = "rdbImpressaoNormal", .cls = "QRadioButton",
     .text = "Normal", .props = {{"checked", on}}},
    {.page = "TfrmImpressao", .name = "rdbImpressaoCondensado", .cls = "QRadioButton",
     .text = "Condensado", .props = {{"checked", off}}},
    {.page = "TfrmImpressao", .name = "chkFormatacaoItalico", .cls = "QCheckBox",
     .text = "Itálico", .props = {{"checked", off}}},
    {.page = "TfrmImpressao", .name = "chkQuadrupleSize", .cls = "QCheckBox",
     .text = "Quadruple size", .visible = false, .enabled = false},
    {.page = "TfrmImpressao", .name = "chkFormatacaoExpandido", .cls = "QCheckBox",
     .text = "Expandido", .visible = false},
    {.page = "TfrmImpressao", .name = "chkFormatado", .cls = "QCheckBox",
     .text = "Texto formatado", .visible = false, .props = {{"y", 36}}},
    {.page = "TfrmImpressao", .name = "chkKanji", .cls = "QCheckBox", .text = "Kanji",
     .visible = false, .props = {{"y", 36}}},
    {.page = "TfrmImpressao", .name = "memTexto", .cls = "QPlainTextEdit"},
    {.page = "TfrmImpressao", .name = "cbPrintFile", .cls = "QCheckBox", .text = "Arquivo:",
     .props = {{"checked", off}}},
    {.page = "TfrmImpressao", .name = "ePrintFilename", .cls = "QLineEdit", .text = "",
     .props = {{"readOnly", on}}},
    {.page = "TfrmImpressao", .name = "btTextFile", .cls = "QPushButton", .text = "..."},
    {.page = "TfrmImpressao", .name = "btoImprimirTexto", .cls = "QPushButton",
     .text = "Imprimir"},
    {.page = "TfrmImpressao", .name = "btoCortaTotal", .cls = "QPushButton",
     .text = "Cortar total"},
    // Barcode page
    {.page = "TfrmCodigoBarras", .name = "ComboBox1", .cls = "QComboBox",
     .items = barcodeTypes, .props = {{"currentIndex", 0}}},
    {.page = "TfrmCodigoBarras", .name = "rdbLarguraMedio", .cls = "QRadioButton",
     .text = "Médio", .props = {{"checked", on}}},
    {.page = "TfrmCodigoBarras", .name = "rdbPosicaoFundo", .cls = "QRadioButton",
     .text = "Abaixo do código de barras", .props = {{"checked", on}}},
    {.page = "TfrmCodigoBarras", .name = "rdbPosicaoSem", .cls = "QRadioButton",
     .text = "Não apresentar caractere", .props = {{"checked", off}}},
    {.page = "TfrmCodigoBarras", .name = "rdbFonteCondensado", .cls = "QRadioButton",
     .text = "Condensado", .props = {{"checked", on}}},
    {.page = "TfrmCodigoBarras", .name = "GroupBox3", .cls = "QGroupBox",
     .text = "Posição do caractere"},
    {.page = "TfrmCodigoBarras", .name = "btoImprimirBarra", .cls = "QPushButton",
     .text = "Imprimir"},
    // Bitmap and logo page with its two frames and the slot list
    {.page = "TfrmBitmapLogo", .name = "rdbBitmap", .cls = "QRadioButton", .text = "Bitmap",
     .props = {{"checked", on}}},
    {.page = "TfrmBitmapLogo", .name = "rdbLogo", .cls = "QRadioButton", .text = "Logo",
     .props = {{"checked", off}}},
    {.page = "TfrmBitmapLogo", .name = "frmBitmap1", .cls = "TfrmBitmap"},
    {.page = "TfrmBitmapLogo", .name = "frmLogo1", .cls = "TfrmLogo", .visible = false},
    {.page = "TfrmBitmapLogo", .name = "btoImprimirBitmap", .cls = "QPushButton",
     .text = "Imprimir"},
    {.page = "TfrmBitmapLogo", .name = "lblNomeImagem", .cls = "QLabel",
     .text = "Nenhuma imagem selecionada"},
    {.page = "TfrmBitmapLogo", .name = "rdbFormatoPaisagem", .cls = "QRadioButton",
     .text = "Paisagem", .props = {{"checked", on}}},
    {.page = "TfrmBitmapLogo", .name = "chkEspecial", .cls = "QCheckBox",
     .text = "Habilitar transformação", .props = {{"checked", off}}},
    {.page = "TfrmBitmapLogo", .name = "rdbAtributoAjustar", .cls = "QRadioButton",
     .text = "Ajustar à página", .enabled = false, .props = {{"checked", on}}},
    {.page = "TfrmBitmapLogo", .name = "gpdAtributoPersonalizado", .cls = "QRadioButton",
     .text = "Personalizado", .enabled = false, .props = {{"checked", off}}},
    {.page = "TfrmBitmapLogo", .name = "txtAtributoAltura", .cls = "QLineEdit", .text = "100",
     .enabled = false, .props = {{"maxLength", 3}}},
    {.page = "TfrmBitmapLogo", .name = "txtAtributoLargura", .cls = "QLineEdit", .text = "100",
     .enabled = false, .props = {{"maxLength", 3}}},
    {.page = "TfrmBitmapLogo", .name = "txtAtributoRotacionar", .cls = "QLineEdit",
     .text = "0", .enabled = false, .props = {{"maxLength", 3}}},
    {.page = "TfrmBitmapLogo", .name = "gpbDithering", .cls = "QGroupBox",
     .text = "Bitmap dithering", .visible = false},
    {.page = "TfrmBitmapLogo", .name = "rdbBayer", .cls = "QRadioButton", .text = "Bayer",
     .props = {{"checked", on}}},
    {.page = "TfrmBitmapLogo", .name = "rdbFloyde", .cls = "QRadioButton",
     .text = "Floyd-Steinberg", .props = {{"checked", off}}},
    {.page = "TfrmBitmapLogo", .name = "rdbLogoNV", .cls = "QRadioButton",
     .text = "Não Volátil", .props = {{"checked", on}}},
    {.page = "TfrmBitmapLogo", .name = "rdbLogoDL", .cls = "QRadioButton", .text = "Volátil",
     .props = {{"checked", off}}},
    {.page = "TfrmBitmapLogo", .name = "lblPosicao", .cls = "QLabel", .text = "0 de 0"},
    {.page = "TfrmBitmapLogo", .name = "imgLogo", .cls = "QLabel", .visible = false},
    {.page = "TfrmBitmapLogo", .name = "btoUpload", .cls = "QPushButton", .text = "Upload"},
    {.page = "TfrmBitmapLogo", .name = "btoClear", .cls = "QPushButton",
     .text = "Clear NV logos"},
    {.page = "TfrmBitmapLogo", .name = "lblImpressaoLogo", .cls = "QLabel",
     .text = "Logos para impressão:"},
    {.page = "TfrmBitmapLogo", .name = "chkImpressaoLogo7", .cls = "QCheckBox", .text = "7"},
    {.page = "TfrmBitmapLogo", .name = "lblLogo", .cls = "QLabel", .text = "Incluir Logo"},
    {.page = "TfrmBitmapLogo", .name = "logo1", .cls = "QLineEdit", .text = "",
     .visible = false},
    {.page = "TfrmBitmapLogo", .name = "arquivo7", .cls = "QLabel", .text = "+",
     .visible = false},
    {.page = "TfrmBitmapLogo", .name = "remover4", .cls = "QLabel", .text = "-",
     .visible = false},
    // Status page
    {.page = "TfrmInfo", .name = "lblInfoImpressora", .cls = "QLabel",
     .text = "Informações da impressora"},
    {.page = "TfrmInfo", .name = "GroupBox1", .cls = "QGroupBox", .text = "Leitura de log"},
    {.page = "TfrmInfo", .name = "Memo1", .cls = "QPlainTextEdit"},
    {.page = "TfrmInfo", .name = "btoImprimirLog", .cls = "QPushButton", .text = "Obter log"},
    {.page = "TfrmInfo", .name = "btoImprimirConfig", .cls = "QPushButton",
     .text = "Obter Config", .props = {{"x", 25}}},
    {.page = "TfrmInfo", .name = "GroupBox2", .cls = "QGroupBox",
     .text = "Status da impressora"},
    {.page = "TfrmInfo", .name = "shpLigadoDesligado", .cls = "Shape", .visible = false},
    {.page = "TfrmInfo", .name = "lblLigadoDesligado", .cls = "QLabel", .text = "Desligado",
     .visible = false},
    {.page = "TfrmInfo", .name = "shpOnlineOffline", .cls = "Shape",
     .props = {{"brushColor", idleGrey}}},
    {.page = "TfrmInfo", .name = "lblOnlineOffline", .cls = "QLabel", .text = "Off-Line"},
    {.page = "TfrmInfo", .name = "shpPapelOkInterferenciaFimSem", .cls = "Shape",
     .props = {{"brushColor", idleGrey}}},
    {.page = "TfrmInfo", .name = "lblPapelOkInterferenciaFimSem", .cls = "QLabel",
     .text = "Sem Papel"},
    {.page = "TfrmInfo", .name = "lblTampaOkAberta", .cls = "QLabel", .text = "Tampa Aberta"},
    {.page = "TfrmInfo", .name = "lblTemperaturaNormalAlta", .cls = "QLabel",
     .text = "Temperatura Alta"},
    {.page = "TfrmInfo", .name = "shpGuilhotinaOkErro", .cls = "Shape",
     .props = {{"brushColor", idleGrey}}},
    {.page = "TfrmInfo", .name = "lblGuilhotinaOkErro", .cls = "QLabel",
     .text = "Erro na Guilhotina"},
    {.page = "TfrmInfo", .name = "lblInfoErros", .cls = "QLabel", .text = ""},
    {.page = "TfrmInfo", .name = "btoStatusAtualizar", .cls = "QPushButton", .text = "Ativar"},
    // Additional-commands page
    {.page = "TfrmOutros", .name = "lblOutros", .cls = "QLabel",
     .text = "Comandos adicionais"},
    {.page = "TfrmOutros", .name = "EditBuzzerTimes", .cls = "QLineEdit", .text = "5",
     .props = {{"maxLength", 2}}},
    {.page = "TfrmOutros", .name = "EditBezzerTempoLigado", .cls = "QLineEdit", .text = "500",
     .props = {{"maxLength", 4}}},
    {.page = "TfrmOutros", .name = "EditBuzzerTempoDesligado", .cls = "QLineEdit",
     .text = "500", .props = {{"maxLength", 4}}},
    {.page = "TfrmOutros", .name = "lblBuzzerDesligado", .cls = "QLabel", .text = "Desligado"},
    {.page = "TfrmOutros", .name = "gpbBuzzerAuto", .cls = "QGroupBox",
     .text = "Buzzer após corte"},
    // Both pairs of the buzzer-after-cut group hold a selection of their own.
    {.page = "TfrmOutros", .name = "OP_DisableAutoBuzzer", .cls = "QRadioButton",
     .text = "Desativar", .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "OP_EnableAutoBuzzer", .cls = "QRadioButton",
     .text = "Ativar", .props = {{"checked", off}}},
    {.page = "TfrmOutros", .name = "rbInternal", .cls = "QRadioButton", .text = "Internal",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "TempoBuzzerAut", .cls = "QLineEdit", .text = "500",
     .props = {{"maxLength", 4}}},
    {.page = "TfrmOutros", .name = "PN_Drawer", .cls = "QGroupBox", .text = "Gaveta"},
    {.page = "TfrmOutros", .name = "PN_Status", .cls = "QGroupBox", .text = "Status"},
    {.page = "TfrmOutros", .name = "OP_StDisable", .cls = "QRadioButton", .text = "Desativar",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "OP_PinOpen", .cls = "QRadioButton", .text = "Opened",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "PN_OpenDrawer2", .cls = "QGroupBox", .text = "Gaveta-2"},
    {.page = "TfrmOutros", .name = "BT_OpenDrawer1", .cls = "QPushButton", .text = "Abrir"},
    {.page = "TfrmOutros", .name = "gpbGaveta", .cls = "QGroupBox", .text = "Gaveta",
     .visible = false},
    {.page = "TfrmOutros", .name = "rbdGavetaDesativar", .cls = "QRadioButton",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "rbPinOpen", .cls = "QRadioButton",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "BT_Gaveta1", .cls = "QPushButton", .text = "Abrir"},
    {.page = "TfrmOutros", .name = "GroupPainel", .cls = "QGroupBox",
     .text = "Botões do painel"},
    {.page = "TfrmOutros", .name = "rdbPainelDesativer", .cls = "QRadioButton",
     .text = "Desabilitar", .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "rdbDesativarSensor", .cls = "QRadioButton",
     .text = "Desabilitar", .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "rdbVexa", .cls = "QRadioButton", .text = "ESC/Vexa",
     .props = {{"checked", on}}},
    {.page = "TfrmOutros", .name = "rdbPOS", .cls = "QRadioButton", .text = "ESC/POS®"},
    {.page = "TfrmOutros", .name = "ComboBoxCP", .cls = "QComboBox", .items = codePages,
     .props = {{"currentIndex", -1}}},
    {.page = "TfrmOutros", .name = "GroupImprimir", .cls = "QGroupBox",
     .text = "Imprimir configuração"},
    {.page = "TfrmOutros", .name = "btoImprimirConf", .cls = "QPushButton",
     .text = "Imprimir"},
    // Kanji page
    {.page = "TfrmKanji", .name = "rbdSetKanjiDesativar", .cls = "QRadioButton",
     .text = "Desativar", .props = {{"checked", on}}},
    {.page = "TfrmKanji", .name = "btoSetKanji", .cls = "QPushButton", .text = "Apply"},
    {.page = "TfrmKanji", .name = "lblInfoKanjiCharCode", .cls = "QLabel",
     .text = "Whether Japanese or Simplified Chinese is configured"},
    {.page = "TfrmKanji", .name = "rbdJISGB2312", .cls = "QRadioButton",
     .text = "JIS or GB2312", .props = {{"width", 247}, {"checked", off}}},
    {.page = "TfrmKanji", .name = "rbdSHIFTJISEUCCN", .cls = "QRadioButton",
     .text = "SHIFT JIS or EUC-CN", .props = {{"width", 247}, {"checked", on}}},
    {.page = "TfrmKanji", .name = "EditCharSpacingLeft", .cls = "QLineEdit", .text = "10",
     .props = {{"maxLength", 3}}},
    {.page = "TfrmKanji", .name = "EditCharSpacingRight", .cls = "QLineEdit", .text = "10",
     .props = {{"maxLength", 3}}},
    {.page = "TfrmKanji", .name = "EditRangeUnicodeCharSet", .cls = "QLineEdit", .text = "10",
     .props = {{"maxLength", 2}}},
    {.page = "TfrmKanji", .name = "Label1", .cls = "QLabel", .text = "0x"},
    {.page = "TfrmKanji", .name = "btoImprimirUnicodeCharSet", .cls = "QPushButton",
     .text = "Print"},
    {.page = "TfrmKanji", .name = "gpbPrintUnicodeSupportedCharSet", .cls = "QGroupBox",
     .text = "Print unicode supported char set"},
    {.page = "TfrmKanji", .name = "cbCharCodeSystem", .cls = "QComboBox", .items = codeSystems},
    // Wired network dialog
    {.page = "TFormIP", .name = "FormIP", .cls = "QDialog", .text = "Endereço IP",
     .visible = false},
    {.page = "TFormIP", .name = "gridIPs", .cls = "QTableWidget", .items = wiredColumns},
    {.page = "TFormIP", .name = "RadioGroup1", .cls = "QGroupBox", .text = "Printer Model"},
    // The family buttons as the dialog's creation relabels them for the product.
    {.page = "TFormIP", .name = "rbBrisol", .cls = "QRadioButton", .text = "RX5500",
     .props = {{"checked", on}}},
    {.page = "TFormIP", .name = "rbKelvan", .cls = "QRadioButton", .text = "RX7300",
     .props = {{"checked", off}}},
    {.page = "TFormIP", .name = "Panel1", .cls = "QLabel", .text = "Printer info"},
    {.page = "TFormIP", .name = "edIp1", .cls = "QLineEdit", .text = "0", .enabled = false,
     .props = {{"maxLength", 3}}},
    {.page = "TFormIP", .name = "EdGw2", .cls = "QLineEdit", .text = "0", .enabled = false,
     .props = {{"maxLength", 3}}},
    {.page = "TFormIP", .name = "edMask4", .cls = "QLineEdit", .text = "0", .enabled = false},
    {.page = "TFormIP", .name = "edPorta", .cls = "QLineEdit", .text = "9100",
     .enabled = false, .props = {{"maxLength", 5}}}, // ports up to 65535
    {.page = "TFormIP", .name = "cbDHCP", .cls = "QCheckBox", .text = "DHCP", .enabled = false},
    {.page = "TFormIP", .name = "LABEL_GW", .cls = "QLabel", .text = "Gateway:"},
    {.page = "TFormIP", .name = "lbPorta", .cls = "QLabel", .text = "Porta:"},
    {.page = "TFormIP", .name = "btnProcurar", .cls = "QPushButton", .text = "Procurar"},
    {.page = "TFormIP", .name = "btnAtualizarRede", .cls = "QPushButton",
     .text = "Atualizar IP"},
    {.page = "TFormIP", .name = "btnCancel", .cls = "QPushButton", .text = "Cancelar"},
    // Wireless network dialog
    {.page = "TFormIPWLess", .name = "FormIPWLess", .cls = "QDialog", .text = "Endereço IP",
     .visible = false},
    {.page = "TFormIPWLess", .name = "gridIPs", .cls = "QTableWidget",
     .items = wirelessColumns},
    {.page = "TFormIPWLess", .name = "edIP4", .cls = "QLineEdit", .text = "0",
     .enabled = false},
    {.page = "TFormIPWLess", .name = "cbDhcp", .cls = "QCheckBox", .text = "DHCP"},
    {.page = "TFormIPWLess", .name = "btnAtualizarRede", .cls = "QPushButton",
     .text = "Atualizar Info"},
    {.page = "TFormIPWLess", .name = "Panel2", .cls = "QLabel",
     .text = "WI-FI info - FIRST TIME SETUP"},
    {.page = "TFormIPWLess", .name = "cbAccessMode", .cls = "QComboBox",
     .items = {"Access Point", "Ad-hoc"}, .props = {{"currentIndex", 0}}},
    {.page = "TFormIPWLess", .name = "EditSSID", .cls = "QLineEdit", .text = "",
     .props = {{"maxLength", 32}}},
    // Off while the access mode is "Access Point".
    {.page = "TFormIPWLess", .name = "cbChannel", .cls = "QComboBox", .items = channels, .enabled = false,
     .props = {{"currentIndex", 0}}},
    {.page = "TFormIPWLess", .name = "cbSecurity", .cls = "QComboBox",
     .items = {"None", "WEP64", "WEP128", "WPA", "WPA2"}, .props = {{"currentIndex", 0}}},
    {.page = "TFormIPWLess", .name = "edPass", .cls = "QLineEdit", .text = "",
     .props = {{"maxLength", 64}}}, // a 64-digit hex key fits
    {.page = "TFormIPWLess", .name = "lbPass", .cls = "QLabel", .text = "Pass phrase:"},
    {.page = "TFormIPWLess", .name = "rbUpdateUsb", .cls = "QPushButton",
     .text = "Atualizar pela USB"},
};

// Empty subclass, since GoogleTest needs a named fixture to run one test body over every row.
class DesignState : public ::testing::TestWithParam<Expect>
{
};

TEST_P(DesignState, controlHasItsDesignState)
{
    const Expect &e = GetParam();
    QWidget *p = page(QString::fromLatin1(e.page));
    ASSERT_NE(p, nullptr);
    // A dialog's own object name can be a row's name, as FormIP is. Every other name is searched
    // among all descendants, and the first match is used.
    QWidget *w = p->objectName() == QLatin1String(e.name)
                     ? p
                     : p->findChild<QWidget *>(QString::fromLatin1(e.name));
    ASSERT_NE(w, nullptr) << "no control named " << e.name;
    // On failure, prints the widget's real class.
    EXPECT_TRUE(w->inherits(e.cls)) << w->metaObject()->className();
    if (e.text) {
        // fromUtf8 because the literals carry accented captions such as Impressão, which
        // fromLatin1 would misread.
        EXPECT_EQ(textOf(w), QString::fromUtf8(e.text));
    }
    if (!e.items.isEmpty()) {
        EXPECT_EQ(itemsOf(w), e.items);
    }
    // isHidden, not isVisible: the cached pages are never shown, so isVisible would be false for
    // every control. isHidden is true only for controls hidden themselves and for windows never
    // shown, which is why the dialog rows expect visible false.
    EXPECT_EQ(!w->isHidden(), e.visible);
    // isEnabled is also false when an ancestor is disabled, so a row's enabled value covers its
    // whole parent chain.
    EXPECT_EQ(w->isEnabled(), e.enabled);
    for (const auto &[property, value] : e.props)
        EXPECT_EQ(w->property(property), value) << "property " << property;
}

// Each row becomes a test named <page>_<name>. GoogleTest rejects duplicate names and characters
// other than letters, digits and underscores, so each page and control pair may appear only once
// in the table.
INSTANTIATE_TEST_SUITE_P(Pages, DesignState, ::testing::ValuesIn(expectations),
                         [](const ::testing::TestParamInfo<Expect> &info) {
                             return std::string(info.param.page) + "_" + info.param.name;
                         });

// Every named control lies wholly inside its parent, so nothing is cut off, and no two
// controls of one page share a name.
TEST(PageLayout, controlsFitTheirParentsAndNamesAreUnique)
{
    // Reads the cached pages, so the sizes and positions checked are the design ones.
    for (const QString &className : pageClassNames()) {
        QWidget *p = page(className);
        // Pages must all be 738 x 362. Dialogs carry their own sizes, which the dialog test
        // checks.
        if (!qobject_cast<QDialog *>(p)) {
            EXPECT_EQ(p->size(), QSize(738, 362)) << qPrintable(className);
        }
        QHash<QString, int> seen;
        for (QWidget *w : p->findChildren<QWidget *>()) {
            const QString name = w->objectName();
            // Unnamed widgets, and the ones Qt creates itself with names starting qt_, are
            // skipped.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            // The count must be exactly 1. With a second widget of the same name, findChild in the
            // other tests would see only one of them.
            EXPECT_EQ(++seen[name], 1) << qPrintable(className) << ": " << qPrintable(name);
            // The parent's rectangle in its own coordinates, the same ones geometry() uses, so a
            // child even 1 px past an edge fails.
            const QRect inParent = QRect(QPoint(0, 0), w->parentWidget()->size());
            EXPECT_TRUE(inParent.contains(w->geometry()))
                << qPrintable(className) << ": " << qPrintable(name) << " at "
                << w->geometry().x() << "," << w->geometry().y() << " "
                << w->width() << "x" << w->height();
        }
    }
}

// Why a caption does not fit its control, or an empty text when it does. Measured with the
// control's own font and the application style.
QString overflow(QWidget *w)
{
    // Finds the width the caption needs, by widget type. A group title needs its advance plus 16
    // px, a check box or radio its sizeHint width (indicator and text together), a push button its
    // text advance plus 12 px, and a plain label its text advance. Word-wrapped labels are judged
    // by height instead. Other widgets need 0 and never report. For example, a 75 px button with
    // 70 px of text needs 82 and reports "needs 82 of 75 pixels".
    const QFontMetrics fm = w->fontMetrics();
    int needed = 0;
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        // An empty title needs no room.
        needed = group->title().isEmpty() ? 0 : fm.horizontalAdvance(group->title()) + 16;
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        needed = w->sizeHint().width();
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        needed = fm.horizontalAdvance(button->text()) + 12;
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap()) {
            // heightForWidth gives the height the wrapped text needs at the label's width; more
            // than the label has means lines are cut off.
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("wrapped text taller than %1").arg(label->height());
            return {};
        }
        needed = fm.horizontalAdvance(label->text());
    }
    if (needed > w->width())
        return QStringLiteral("needs %1 of %2 pixels").arg(needed).arg(w->width());
    return {};
}

// With the design captions and with the English texts, every caption fits its control.
TEST(PageLayout, captionsFitInBothLanguages)
{
    for (const QString &className : pageClassNames()) {
        for (const bool english : {false, true}) {
            // A fresh page from createPage, not the cache, because the English keys change
            // captions and must not reach the design-state tests. The unique_ptr frees each page
            // at the end of its pass.
            std::unique_ptr<QWidget> p(createPage(className));
            if (english) {
                // An empty list means every control the keys name was found on the page.
                EXPECT_EQ(applyEnglishKeys(p.get(), className), QStringList()) << qPrintable(className);
            }
            for (QWidget *w : p->findChildren<QWidget *>()) {
                // The same filter as the name test: unnamed and qt_ widgets are not checked.
                if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const QString problem = overflow(w);
                EXPECT_TRUE(problem.isEmpty())
                    << qPrintable(className) << (english ? " (English) " : " ")
                    << qPrintable(w->objectName()) << ": " << qPrintable(problem);
            }
        }
    }
}

// The dialogs are tool windows that stay on top, of their client size, and show the
// first four grid columns only.
TEST(NetworkDialogs, windowAndVisibleColumns)
{
    // Per dialog: its window size and its grid's column count, 8 for wired and 13 for wireless.
    const struct
    {
        const char *className;
        QSize size;
        int columns;
    } dialogs[] = {{"TFormIP", {360, 394}, 8}, {"TFormIPWLess", {581, 450}, 13}};
    for (const auto &d : dialogs) {
        QWidget *dialog = page(QString::fromLatin1(d.className));
        EXPECT_EQ(dialog->size(), d.size) << d.className;
        // windowType() masks the flags down to the window type, so Qt::Tool is compared alone and
        // the stay-on-top hint is checked separately.
        EXPECT_EQ(dialog->windowType(), Qt::Tool) << d.className;
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint) << d.className;
        auto *grid = dialog->findChild<QTableWidget *>(QStringLiteral("gridIPs"));
        ASSERT_NE(grid, nullptr);
        // A wrong count ends the test here, before the column checks.
        ASSERT_EQ(grid->columnCount(), d.columns);
        for (int c = 0; c < d.columns; ++c)
            EXPECT_EQ(grid->isColumnHidden(c), c >= 4) << d.className << " column " << c;
        // Clicking any cell selects its whole row.
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

} // namespace
