/*
 * Rewrites the visible texts of the main window's pages in the current language through
 * translate(). apply() takes one snapshot of the window and its child widgets (Pages), then works
 * in a fixed order: combo box items by position, fixed captions from kRows, placeholder captions
 * from kPlaceholderRows, and state-dependent texts in applyStates. Placeholders and state texts
 * are replaced only when they still show their design text, the English key or the translation
 * recorded by the previous apply() in lastShown(), so texts the operator typed or chose stay.
 * keys() gathers every key once, across all four tables.
 */
#include "pages/Captions.h"

#include "pages/TfrmInfo.h"
#include "LanguageTable.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>

namespace Captions {

namespace {

// Controls that always show the same text.
const QList<Row> kRows = {
    // Page buttons of the main window
    {"TformPrincipal", "btoTabImpressao", "Printing"},
    {"TformPrincipal", "btoBitmap", "Bitmap & Logo"},
    {"TformPrincipal", "btoTabCodigoBarra", "Barcode"},
    {"TformPrincipal", "btoTabConfiguracao", "Configuration"},
    {"TformPrincipal", "btoTabInfo", "Status"},
    {"TformPrincipal", "btoTabOutros", "Additional commands"},
    {"TformPrincipal", "btoKanji", "Kanji"},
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
    // Configuration page: communication
    {"TfrmConfiguracao", "gpbAmbientacao", "Communication"},
    {"TfrmConfiguracao", "rdbParalela", "Parallel"},
    {"TfrmConfiguracao", "lblUSBInterface", "Interface"},
    {"TfrmConfiguracao", "btoAplicarUSB", "Apply"},
    {"TfrmConfiguracao", "lblPorta", "Port"},
    {"TfrmConfiguracao", "lblTaxaTransmissao", "Baudrate"},
    {"TfrmConfiguracao", "btoAplicarSerial", "Apply"},
    {"TfrmConfiguracao", "BT_Refresh", "Refresh"},
    {"TfrmConfiguracao", "lblPortaParalela", "Port"},
    {"TfrmConfiguracao", "btoAplicarParalela", "Apply"},
    {"TfrmConfiguracao", "lIpAddress", "IP"},
    {"TfrmConfiguracao", "btoEthernet", "Apply"},
    {"TfrmConfiguracao", "btoProcurar", "Search"},
    {"TfrmConfiguracao", "lZigbeePort", "Port"},
    {"TfrmConfiguracao", "lZigbeeRate", "Baudrate"},
    {"TfrmConfiguracao", "lZigbeeMac", "MAC"},
    {"TfrmConfiguracao", "btZigbeeApply", "Apply"},
    {"TfrmConfiguracao", "Label2", "IP"},
    {"TfrmConfiguracao", "RbApplyWireless", "Apply"},
    {"TfrmConfiguracao", "RbConfig", "Configuration"},
    // Configuration page: printing, cut adjust, firmware, language, printer address
    {"TfrmConfiguracao", "GroupPrinting", "Printing (Only Esc/vexa)"},
    {"TfrmConfiguracao", "lblQualidade", "Intensity"},
    {"TfrmConfiguracao", "lblLargura", "Width"},
    {"TfrmConfiguracao", "lblPrioridade", "Priority"},
    {"TfrmConfiguracao", "lblPapelImpressao", "Paper / Printing"},
    {"TfrmConfiguracao", "btoAplicarImpressao", "Apply"},
    {"TfrmConfiguracao", "gbPartialCutAdjust", "Partial Cut Adjust"},
    {"TfrmConfiguracao", "lblTemporizacao", "Timing"},
    {"TfrmConfiguracao", "btoTestarAjusteCorte", "Test"},
    {"TfrmConfiguracao", "GroupFirmware", "Firmware update"},
    {"TfrmConfiguracao", "btoFirmware", "Load"},
    {"TfrmConfiguracao", "btoAtualizarFirm", "Update"},
    {"TfrmConfiguracao", "GroupAplicativo", "Software"},
    {"TfrmConfiguracao", "lblLanguage", "Language"},
    {"TfrmConfiguracao", "RbLinguaAplicar", "Apply"},
    {"TfrmConfiguracao", "GroupIP", "IP - Ethernet"},
    {"TfrmConfiguracao", "lblIP", "IP"},
    {"TfrmConfiguracao", "lblMascara", "Mask"},
    // Status page
    {"TfrmInfo", "lblInfoImpressora", "Printer information"},
    {"TfrmInfo", "GroupBox1", "Log reading"},
    {"TfrmInfo", "btoImprimirLog", "Get log"},
    {"TfrmInfo", "btoImprimirConfig", "Get config"},
    {"TfrmInfo", "GroupBox2", "Printer status"},
    {"TfrmInfo", "lblLigadoDesligado", "off"},
    {"TfrmInfo", "lblOnlineOffline", "Off-Line"},
    {"TfrmInfo", "lblPapelOkInterferenciaFimSem", "Without paper"},
    {"TfrmInfo", "lblTampaOkAberta", "Opened cover"},
    {"TfrmInfo", "lblTemperaturaNormalAlta", "High temperature"},
    {"TfrmInfo", "lblGuilhotinaOkErro", "Cutter error"},
    // Additional-commands page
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
    {"TfrmKanji", "lblKanji", "Kanji"},
    {"TfrmKanji", "gpbKanjiChars", "Print mode for Kanji Chars"},
    {"TfrmKanji", "rbdSeKanjiAtivar", "Enable"},
    {"TfrmKanji", "rbdSetKanjiDesativar", "Disable"},
    {"TfrmKanji", "btoSetKanji", "Apply"},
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
};

// Controls that show a placeholder or a state text: the first key when the control still
// shows its design text; otherwise the key whose text (in the language shown before, or in
// English) it shows. Any other text is the operator's (a file name) and stays.
const QList<Row> kPlaceholderRows = {
    {"TfrmConfiguracao", "lblFirmware", "No firmware selected"},
    {"TfrmBitmapLogo", "lblNomeImagem", "No image selected"},
    {"TfrmInfo", "lblInfoErros",
     "Please, power it off and power on again in order to proceed|Please, close the printer cover|"
     "Please, put paper|Please, put more paper"},
    {"TfrmOutros", "lblGavetaStatus", "Communication error|Drawer opened|Drawer closed"},
};

// A combo box whose items are rewritten by position: item i gets the translation of keys[i], and
// items beyond either list's end are left alone.
struct ListItems
{
    const char *page;
    const char *control;
    QList<const char *> keys;
};

// The key order must match the order of the items in each combo box, because apply() matches them
// by index, not by text.
const QList<ListItems> kLists = {
    {"TfrmConfiguracao", "cmbQualidade", {"Low", "Medium", "Normal", "High", "Highest"}},
    {"TfrmConfiguracao", "cmbPrioridade", {"Speed", "Quality"}},
    {"TfrmKanji", "cbCharCodeSystem",
     {"Unicode(UTF8)", "Traditional Chinese(BIG5E)", "Simplified Chinese(EUC-CN)", "Japanese(Shift JIS)",
      "International"}},
};

// Keys that applyStates writes. They are listed so that keys() offers them and so that apply()
// records their last translation for the next call.
const char *const kStateKeys[] = {"Activate", "Deactivate", "Status", "Apply", "Test", "of", kPdf417Sample};

// What each placeholder and state key showed after the last application.
QHash<QString, QString> &lastShown()
{
    // Maps each key to its translated text. The table is a function-local static that lives
    // between calls; before the first apply() it is empty, so only design texts and English keys
    // are recognised then.
    static QHash<QString, QString> shown;
    return shown;
}

// Reads the text a control shows, by its widget type. Any other widget type gives an empty text,
// which shownKey() takes as showing no key.
QString captionOf(QWidget *w)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    return {};
}

// Buttons and group titles take "&" as the mark of a shortcut letter; a caption's "&" is
// shown as written.
QString shownAsWritten(QString text)
{
    // For example "Bitmap & Logo" becomes "Bitmap && Logo", so the button shows one ampersand and
    // underlines no letter. Labels and line edits get the text unchanged in setCaption().
    return text.replace(u'&', QLatin1String("&&"));
}

// Widgets of any other type are skipped without a message.
void setCaption(QWidget *w, const QString &text)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(shownAsWritten(text));
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(shownAsWritten(text));
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
}

// The key among `keys` that `text` shows, in the language shown before or in English; the
// first key when `text` is the control's design text; empty when it shows none of them.
QString shownKey(QWidget *w, const QStringList &keys)
{
    // An empty text matches no key, and the control keeps it.
    const QString text = captionOf(w);
    if (text.isEmpty())
        return {};
    // The design text is the one found at the first visit.
    if (!w->property("varnholtDesignCaption").isValid())
        w->setProperty("varnholtDesignCaption", text);
    // Whatever the control shows at its first visit is stored as its design text and later maps to
    // the first key.
    if (text == w->property("varnholtDesignCaption").toString())
        return keys.first();
    // Keys are tried in order, so when two keys share one translation, the earlier key wins. For
    // example, lblGavetaStatus showing the previous language's text for "Drawer opened" returns
    // "Drawer opened", which apply() then translates into the new language.
    for (const QString &k : keys)
        if (text == k || text == lastShown().value(k))
            return k;
    return {};
}

// A snapshot of the window and all its descendant widgets, taken once per apply() so that every
// step sees the same set. Widgets created after construction are not seen.
class Pages
{
public:
    explicit Pages(QWidget *window)
    {
        // The window itself is included, so a window of a page class is searched too.
        m_all << window << window->findChildren<QWidget *>();
    }
    // The controls named `control` inside the widgets of class `page`.
    QList<QWidget *> find(const char *page, const char *control) const
    {
        QList<QWidget *> found;
        const QString name = QString::fromLatin1(control);
        for (QWidget *p : m_all) {
            // inherits() checks the class names along the meta-object chain, so subclasses of a
            // page class count as that page.
            if (!p->inherits(page))
                continue;
            // findChildren searches all descendants by object name. The contains check drops a
            // widget found twice, which happens when one page of a class lies inside another page
            // of that class.
            for (QWidget *w : p->findChildren<QWidget *>(name))
                if (!found.contains(w))
                    found << w;
        }
        return found;
    }
    template <class T>
    QList<T *> ofClass() const
    {
        QList<T *> found;
        for (QWidget *w : m_all)
            if (auto *t = qobject_cast<T *>(w))
                found << t;
        return found;
    }

private:
    QList<QWidget *> m_all;
};

// Texts that depend on a control's state are computed here instead of being looked up in the
// tables.
void applyStates(const Pages &pages)
{
    // Status monitoring switch.
    for (TfrmInfo *info : pages.ofClass<TfrmInfo>())
        if (auto *toggle = info->findChild<QAbstractButton *>(QStringLiteral("btoStatusAtualizar")))
            toggle->setText(translate(info->monitorando() ? QStringLiteral("Deactivate") : QStringLiteral("Activate")));

    // Drawer monitoring labels: "Status" while the monitoring runs, empty otherwise.
    for (QWidget *on : pages.find("TfrmOutros", "OP_StEnable")) {
        // The status labels are cleared when OP_StEnable is unchecked or is not a button.
        // LB_DrawerStatus is cleared on every call, and all three labels keep their text when no
        // OP_StEnable exists.
        auto *button = qobject_cast<QAbstractButton *>(on);
        const bool monitoring = button && button->isChecked();
        const QString status = monitoring ? translate(QStringLiteral("Status")) : QString();
        for (const char *name : {"LB_StDrawer", "lblStatus"})
            for (QWidget *w : pages.find("TfrmOutros", name))
                setCaption(w, status);
        for (QWidget *w : pages.find("TfrmOutros", "LB_DrawerStatus"))
            setCaption(w, QString());
    }

    // Cut-adjust button: its tag tells the mode (1: test).
    for (QWidget *w : pages.find("TfrmConfiguracao", "btoAplicarAjusteCorte"))
        setCaption(w, translate(w->property("tag").toInt() == 1 ? QStringLiteral("Test") : QStringLiteral("Apply")));

    // Logo position "n of m".
    for (QWidget *w : pages.find("TfrmBitmapLogo", "lblPosicao")) {
        // Only a text of exactly three space-separated words whose first and last are integers is
        // rewritten. For example "2 de 5" becomes "2 " + translate("of") + " 5"; any other text
        // stays.
        const QStringList parts = captionOf(w).split(u' ');
        bool first = false, last = false;
        if (parts.size() == 3) {
            parts.first().toInt(&first);
            parts.last().toInt(&last);
        }
        if (first && last)
            setCaption(w, parts.first() + u' ' + translate(QStringLiteral("of")) + u' ' + parts.last());
    }

    // The PDF 417 sample sentence is translated again while it is the current data; any
    // other data (the operator's, the restored one) stays as it is.
    for (QWidget *list : pages.find("TfrmCodigoBarras", "ComboBox1")) {
        auto *symbology = qobject_cast<QComboBox *>(list);
        // The check compares the symbology's current text, not its index.
        if (!symbology || symbology->currentText() != QLatin1String("PDF 417"))
            continue;
        const QString key = QString::fromLatin1(kPdf417Sample);
        for (QWidget *edit : pages.find("TfrmCodigoBarras", "Edit1")) {
            const QString text = captionOf(edit);
            // The edit is rewritten only while it shows the English sample or the translation
            // recorded by the previous apply(). This step runs before lastShown() is updated at
            // the end of apply().
            if (text == key || text == lastShown().value(key))
                setCaption(edit, translate(key));
        }
    }
}

} // namespace

// Gives only the fixed captions, not the placeholder, list or state keys.
const QList<Row> &rows()
{
    return kRows;
}

// Keys come out once each, in first-seen order: fixed rows, placeholder keys split at '|', list
// items, then state keys.
QStringList keys()
{
    QStringList all;
    const auto add = [&all](const QString &k) {
        if (!all.contains(k))
            all << k;
    };
    for (const Row &r : kRows)
        add(QString::fromUtf8(r.key));
    for (const Row &r : kPlaceholderRows)
        for (const QString &k : QString::fromUtf8(r.key).split(u'|'))
            add(k);
    for (const ListItems &l : kLists)
        for (const char *k : l.keys)
            add(QString::fromUtf8(k));
    for (const char *k : kStateKeys)
        add(QString::fromUtf8(k));
    return all;
}

void apply(QWidget *window)
{
    // The wait cursor covers the whole rewrite and is restored only after pending events are
    // handled at the end.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Pages pages(window);

    // List positions are kept while their items are rewritten.
    for (const ListItems &l : kLists) {
        for (QWidget *w : pages.find(l.page, l.control)) {
            auto *list = qobject_cast<QComboBox *>(w);
            if (!list)
                continue;
            // setItemText can move the selection, so the index is saved before the items change
            // and set again afterwards.
            const int selected = list->currentIndex();
            // The loop stops at the shorter of the key list and the item count.
            for (int i = 0; i < l.keys.size() && i < list->count(); ++i)
                list->setItemText(i, translate(QString::fromUtf8(l.keys[i])));
            list->setCurrentIndex(selected);
        }
    }
    // Fixed captions are overwritten whatever they showed before.
    for (const Row &r : kRows)
        for (QWidget *w : pages.find(r.page, r.control))
            setCaption(w, translate(QString::fromUtf8(r.key)));
    for (const Row &r : kPlaceholderRows) {
        const QStringList keys = QString::fromUtf8(r.key).split(u'|');
        for (QWidget *w : pages.find(r.page, r.control)) {
            // A placeholder showing anything else, such as a chosen file name, matches no key and
            // keeps its text.
            const QString key = shownKey(w, keys);
            if (!key.isEmpty())
                setCaption(w, translate(key));
        }
    }
    applyStates(pages);

    // Remember what the placeholders and states show now, to recognise them next time.
    QHash<QString, QString> &shown = lastShown();
    // lastShown() is updated only after every caption is set, because shownKey and applyStates
    // must compare against the previous language's texts. The translation of every key is
    // recorded, not what the widgets show.
    for (const Row &r : kPlaceholderRows)
        for (const QString &k : QString::fromUtf8(r.key).split(u'|'))
            shown[k] = translate(k);
    for (const char *k : kStateKeys)
        shown[QString::fromUtf8(k)] = translate(QString::fromUtf8(k));

    // Pending events, such as repaints for the changed texts, are handled while the wait cursor is
    // still shown.
    QCoreApplication::processEvents();
    QGuiApplication::restoreOverrideCursor();
}

} // namespace Captions
