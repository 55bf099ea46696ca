/*
 * Applies English captions to a page's widgets from a fixed table of (page class, control object
 * name, text) rows. applyEnglishKeys scans the whole table, keeps only the rows whose page matches
 * the class name it is given, and finds each control by object name under the page or as the page
 * itself. setCaption then picks the right setter for that widget's type. Rows whose control is
 * written "name#n" set the text of header column n of a QTableWidget instead. Controls that cannot
 * be found are returned by name, so the page's children must already exist with their object names
 * set before the call.
 */
#include "CaptionKeys.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

namespace {

// One table row: page is matched exactly against the class name given to applyEnglishKeys, control
// is an object name or "grid#column", and key is the UTF-8 caption text.
struct Caption
{
    const char *page;
    // The same object name can appear under several pages, as btoFeed or GroupBox1 do, because
    // rows are always filtered by page before this name is looked up.
    const char *control;
    const char *key;
};

// The English keys each control gets at run time.
const Caption captionKeys[] = {
    // Text page
    {"TfrmImpressao", "btoFeed", "Feed"},
    {"TfrmImpressao", "lblTextoImpressao", "Text printing"},
    {"TfrmImpressao", "chkFormatado", "Formatted text"},
    {"TfrmImpressao", "gpbTipoImpressao", "Printing types"},
    {"TfrmImpressao", "rdbImpressaoNormal", "Normal"},
    {"TfrmImpressao", "rdbImpressaoElite", "Elite"},
    {"TfrmImpressao", "rdbImpressaoCondensado", "Condensed"},
    {"TfrmImpressao", "gpbTipoFormatacao", "Formatting type"},
    {"TfrmImpressao", "chkFormatacaoNegrito", "Bold"},
    {"TfrmImpressao", "chkFormatacaoItalico", "Italic"},
    {"TfrmImpressao", "chkFormatacaoSublinhado", "Underlined"},
    {"TfrmImpressao", "chkFormatacaoExpandido", "Expanded"},
    {"TfrmImpressao", "btoCortaParcial", "Partial cut"},
    {"TfrmImpressao", "btoCortaTotal", "Full cut"},
    {"TfrmImpressao", "btoImprimirTexto", "Print"},
    {"TfrmImpressao", "cbPrintFile", "File"},
    {"TfrmImpressao", "chkQuadrupleSize", "Quadruple size"},
    {"TfrmImpressao", "chkKanji", "Kanji"},
    {"TfrmImpressao", "chkLarguraDupla", "Double width"},
    {"TfrmImpressao", "chkAlturaDupla", "Double height"},
    // Bitmap and logo page
    {"TfrmBitmapLogo", "lblBitmapImpressao", "Bitmap printing"},
    {"TfrmBitmapLogo", "btoCortaTotal", "Full cut"},
    {"TfrmBitmapLogo", "btoCortaParcial", "Partial cut"},
    {"TfrmBitmapLogo", "btoImprimirBitmap", "Print"},
    {"TfrmBitmapLogo", "btoFeed", "Feed"},
    {"TfrmBitmapLogo", "rdbBitmap", "Bitmap"},
    {"TfrmBitmapLogo", "rdbLogo", "Logo"},
    {"TfrmBitmapLogo", "grpFormato", "Paper layout"},
    {"TfrmBitmapLogo", "rdbFormatoPaisagem", "Landscape"},
    {"TfrmBitmapLogo", "rdbFormatoRetrato", "Portrait"},
    {"TfrmBitmapLogo", "chkEspecial", "Enable transform"},
    {"TfrmBitmapLogo", "lblNomeImagem", "No image selected"},
    {"TfrmBitmapLogo", "btoCarregaBitmap", "Load"},
    {"TfrmBitmapLogo", "btoLimparBitmap", "Reset"},
    {"TfrmBitmapLogo", "gpbAtributo", "Transform"},
    {"TfrmBitmapLogo", "rdbAtributoAjustar", "Fit to paper"},
    {"TfrmBitmapLogo", "gpdAtributoPersonalizado", "Customized"},
    {"TfrmBitmapLogo", "lblAtributoAltura", "Height"},
    {"TfrmBitmapLogo", "lblAtributoLargura", "Width"},
    {"TfrmBitmapLogo", "lblAtributoRotacionar", "Rotation"},
    {"TfrmBitmapLogo", "lblGraus", "degrees"},
    {"TfrmBitmapLogo", "btoUpload", "Upload"},
    {"TfrmBitmapLogo", "rdbLogoNV", "Not volatile"},
    {"TfrmBitmapLogo", "rdbLogoDL", "Volatile"},
    {"TfrmBitmapLogo", "lblImpressaoLogo", "Logos to print"},
    {"TfrmBitmapLogo", "lblLogo", "Include logo"},
    {"TfrmBitmapLogo", "lblPosicao", "0 of 0"},
    // Barcode page
    {"TfrmCodigoBarras", "lblCodigoBarraImpressao", "Barcode printing"},
    {"TfrmCodigoBarras", "gpbCodigoBarras", "Barcode"},
    {"TfrmCodigoBarras", "lblTipoBarra", "Choose the barcode"},
    {"TfrmCodigoBarras", "lblCodigoBarra", "Code"},
    {"TfrmCodigoBarras", "btoImprimirBarra", "Print"},
    {"TfrmCodigoBarras", "GroupBox1", "Configuration"},
    {"TfrmCodigoBarras", "GroupBox2", "Bar width"},
    {"TfrmCodigoBarras", "rdbLarguraFino", "Thin"},
    {"TfrmCodigoBarras", "rdbLarguraMedio", "Medium"},
    {"TfrmCodigoBarras", "rdbLarguraGrosso", "Thick"},
    {"TfrmCodigoBarras", "GroupBox3", "Character position"},
    {"TfrmCodigoBarras", "rdbPosicaoTopo", "Top of barcode"},
    {"TfrmCodigoBarras", "rdbPosicaoFundo", "Bottom of barcode"},
    {"TfrmCodigoBarras", "rdbPosicaoTopoFundo", "Top and bottom of barcode"},
    {"TfrmCodigoBarras", "rdbPosicaoSem", "No character printing"},
    {"TfrmCodigoBarras", "GroupBox4", "Font"},
    {"TfrmCodigoBarras", "rdbFonteNormal", "Normal"},
    {"TfrmCodigoBarras", "rdbFonteCondensado", "Condensed"},
    // Status page (the indicator texts are those the page shows at run time)
    {"TfrmInfo", "lblInfoImpressora", "Printer information"},
    {"TfrmInfo", "GroupBox1", "Log reading"},
    {"TfrmInfo", "btoImprimirLog", "Get log"},
    {"TfrmInfo", "btoImprimirConfig", "Get config"},
    {"TfrmInfo", "GroupBox2", "Printer status"},
    {"TfrmInfo", "btoStatusAtualizar", "Deactivate"},
    {"TfrmInfo", "lblLigadoDesligado", "off"},
    {"TfrmInfo", "lblOnlineOffline", "Off-Line"},
    {"TfrmInfo", "lblPapelOkInterferenciaFimSem", "Without paper"},
    {"TfrmInfo", "lblTampaOkAberta", "Opened cover"},
    {"TfrmInfo", "lblTemperaturaNormalAlta", "High temperature"},
    {"TfrmInfo", "lblGuilhotinaOkErro", "Cutter error"},
    {"TfrmInfo", "lblInfoErros", "Please, power it off and power on again in order to proceed"},
    // Additional-commands page (drawer texts as shown while monitoring)
    {"TfrmOutros", "lblOutros", "Additional commands"},
    {"TfrmOutros", "gpbBuzzer", "Buzzer"},
    {"TfrmOutros", "lblbuzzerTimes", "Beeps"},
    {"TfrmOutros", "lblBuzzerLigado", "Turned on"},
    {"TfrmOutros", "lblBuzzerDesligado", "Turned off"},
    {"TfrmOutros", "btoBuzzerAplicar", "Apply"},
    {"TfrmOutros", "gpbBuzzerAuto", "Play Buzzer after cut (Esc/vexa)"},
    {"TfrmOutros", "OP_DisableAutoBuzzer", "Deactivate"},
    {"TfrmOutros", "OP_EnableAutoBuzzer", "Activate"},
    {"TfrmOutros", "rbInternal", "Internal"},
    {"TfrmOutros", "rbExternal", "External"},
    {"TfrmOutros", "RbApplyBuzzerAut", "Apply"},
    {"TfrmOutros", "PN_Drawer", "Drawer"},
    {"TfrmOutros", "PN_Status", "Configuration"},
    {"TfrmOutros", "OP_StEnable", "Activate"},
    {"TfrmOutros", "OP_StDisable", "Deactivate"},
    {"TfrmOutros", "LB_StDrawer", "Status"},
    {"TfrmOutros", "LB_DrawerStatus", "Communication error"},
    {"TfrmOutros", "PN_PinHigh", "Pin High"},
    {"TfrmOutros", "OP_PinOpen", "Opened"},
    {"TfrmOutros", "OP_PinClosed", "Closed"},
    {"TfrmOutros", "PN_OpenDrawer1", "Drawer-1"},
    {"TfrmOutros", "BT_OpenDrawer1", "Open"},
    {"TfrmOutros", "PN_OpenDrawer2", "Drawer-2"},
    {"TfrmOutros", "BT_OpenDrawer2", "Open"},
    {"TfrmOutros", "gpbGaveta", "Drawer"},
    {"TfrmOutros", "rbdGavetaAtivar", "Activate"},
    {"TfrmOutros", "rbdGavetaDesativar", "Deactivate"},
    {"TfrmOutros", "lblStatus", "Status"},
    {"TfrmOutros", "lblGavetaStatus", "Communication error"},
    {"TfrmOutros", "rbPinOpen", "Opened"},
    {"TfrmOutros", "rbPinClosed", "Closed"},
    {"TfrmOutros", "BT_Gaveta1", "Open"},
    {"TfrmOutros", "GroupPainel", "Panel keys (Only Esc/vexa)"},
    {"TfrmOutros", "rdbPainelAtivar", "Enable"},
    {"TfrmOutros", "rdbPainelDesativer", "Disable"},
    {"TfrmOutros", "btoAplicarPainel", "Apply"},
    {"TfrmOutros", "GroupSensorPapel", "Paper near end sensor"},
    {"TfrmOutros", "rdbAtivarSensor", "Enable"},
    {"TfrmOutros", "rdbDesativarSensor", "Disable"},
    {"TfrmOutros", "btoAplicarSensor", "Apply"},
    {"TfrmOutros", "GroupBox2", "Command set"},
    {"TfrmOutros", "btoAplicarPOS", "Apply"},
    {"TfrmOutros", "RbButtonCommandSet", "Apply"},
    {"TfrmOutros", "GroupImprimir", "Print setup configuration"},
    {"TfrmOutros", "btoImprimirConf", "Print"},
    // Kanji page
    {"TfrmKanji", "rbdSeKanjiAtivar", "Enable"},
    {"TfrmKanji", "rbdSetKanjiDesativar", "Disable"},
    {"TfrmKanji", "btoSetKanji", "Apply"},
    {"TfrmKanji", "gpbKanjiChars", "Print mode for Kanji Chars"},
    {"TfrmKanji", "gpbCharCodeSystem", "Kanji char code system"},
    {"TfrmKanji", "lblInfoKanjiCharCode", "Whether Japanese or Simplified Chinese is configured"},
    {"TfrmKanji", "rbdJISGB2312", "JIS or GB2312"},
    {"TfrmKanji", "rbdSHIFTJISEUCCN", "SHIFT JIS or EUC-CN"},
    {"TfrmKanji", "btoCharCodeSystem", "Apply"},
    {"TfrmKanji", "gpbCharSpacing", "Char spacing"},
    {"TfrmKanji", "lblCharSpacingLeft", "Left"},
    {"TfrmKanji", "lblCharSpacingRight", "Right"},
    {"TfrmKanji", "btoCharSpacing", "Apply"},
    {"TfrmKanji", "gpbPrintUnicodeCharSet", "Print Unicode Char Set"},
    {"TfrmKanji", "lblPrintUnicodeCharSet", "Range"},
    {"TfrmKanji", "btoImprimirUnicodeCharSet", "Print"},
    {"TfrmKanji", "gpbPrintUnicodeSupportedCharSet", "Print unicode supported char set"},
    {"TfrmKanji", "btoImprimirUnicodeSupportedCharSet", "Print"},
    {"TfrmKanji", "GroupCodeSystem", "Char code system"},
    {"TfrmKanji", "btoCodeSystem", "Apply"},
    // Network dialogs, as they translate themselves when shown ("#n" is a grid column)
    {"TFormIP", "FormIP", "IP Address"},
    {"TFormIP", "lbPorta", "Port"},
    {"TFormIP", "gridIPs#2", "Port"},
    {"TFormIP", "gridIPs#0", "#"},
    {"TFormIP", "btnProcurar", "Search"},
    {"TFormIP", "btnAtualizarRede", "Update info"},
    {"TFormIP", "btnOk", "OK"},
    {"TFormIP", "btnCancel", "Cancel"},
    {"TFormIP", "rbBrisol", "RX5500"},
    {"TFormIP", "rbKelvan", "RX7300"},
    {"TFormIPWLess", "FormIPWLess", "IP Address"},
    {"TFormIPWLess", "lbPorta", "Port"},
    {"TFormIPWLess", "gridIPs#2", "Port"},
    {"TFormIPWLess", "gridIPs#0", "#"},
    {"TFormIPWLess", "btnProcurar", "Search"},
    {"TFormIPWLess", "btnAtualizarRede", "Update info"},
    {"TFormIPWLess", "btnOk", "OK"},
    {"TFormIPWLess", "btnCancel", "Cancel"},
    {"TFormIPWLess", "rbUpdateUsb", "Update through USB"},
};

// Sets the visible caption: the title for a group box, the text for any button or label, and the
// window title for a dialog. The first cast that succeeds decides the setter. A widget of any
// other type is left unchanged, and the caller still does not count it as missing.
void setCaption(QWidget *widget, const QString &text)
{
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->setWindowTitle(text);
}

} // namespace

// Walks every row of the table on each call, so its cost grows with the table size and not with
// the page. The result lists the control strings that could not be resolved. An empty list means
// every matching row was applied, but it is also what an unknown className returns, because then
// no row matches.
QStringList applyEnglishKeys(QWidget *page, const QString &className)
{
    QStringList missing;
    for (const Caption &c : captionKeys) {
        // The comparison is exact and case-sensitive, so "TFormIP" and "TFormIPWLess" stay
        // separate pages.
        if (className != QLatin1String(c.page))
            continue;
        const QString target = QString::fromLatin1(c.control);
        // Grid-column rows split at '#'. For example, "gridIPs#2" gives section 0 "gridIPs", which
        // names the table widget, and section 1 "2", which is column 2.
        if (target.contains('#')) {
            auto *grid = page->findChild<QTableWidget *>(target.section('#', 0, 0));
            // toInt returns 0 for a suffix that is not a number, so such a row would target column
            // 0.
            const int column = target.section('#', 1).toInt();
            // horizontalHeaderItem gives null when the column has no header item or is out of
            // range. Both cases, and a grid that is not found, add the full "name#n" string to
            // missing.
            if (grid && grid->horizontalHeaderItem(column))
                grid->horizontalHeaderItem(column)->setText(QString::fromUtf8(c.key));
            else
                missing << target;
            // Skipping the plain-widget lookup is required, because otherwise it would also search
            // for a widget literally named "gridIPs#2", fail, and add the row to missing a second
            // time.
            continue;
        }
        // Dialog rows such as "FormIP" name the page itself. findChild searches only descendants,
        // so the page's own object name is checked first.
        QWidget *control = page->objectName() == QLatin1String(c.control)
                               ? page
                               : page->findChild<QWidget *>(QLatin1String(c.control));
        // A control that is found always counts as applied, even when setCaption has no setter for
        // its type.
        if (control)
            setCaption(control, QString::fromUtf8(c.key));
        else
            missing << target;
    }
    // The list keeps the table's order, and a control can appear more than once if several rows
    // for this page name it.
    return missing;
}

