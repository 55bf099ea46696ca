/*
 * Builds the kanji settings page and turns each button into one printer command handed to
 * m_session->printer().run as a lambda that receives the printer library and host. Control values
 * are read before the call and captured by value, so no job lambda touches a widget. ligar must be
 * called before any handler runs, since every handler dereferences m_session. FrameEnter asks the
 * printer whether it is in its native command set and gates the kanji print-mode Apply on the
 * answer. carregar and salvar map the same controls to the same settings keys through
 * StoredControls.
 */
#include "pages/TfrmKanji.h"
#include "pages/StoredControls.h"

#include "commands/KanjiSettings.h"
#include "commands/Peripheral.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "pages/ConfigPageLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using configpages::place;

namespace {

// Right-aligned edit with a character cap: 3 for the two spacing edits and 2 for the hexadecimal
// Unicode range after the "0x" label.
QLineEdit *numberEdit(QWidget *parent, const char *name, const QRect &geometry,
                      const QString &value, int maxLength)
{
    auto *edit = place<QLineEdit>(parent, name, geometry, value);
    edit->setMaxLength(maxLength);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Puts the button 96 px in from the group's right edge and makes it 84 px wide, so it ends 12 px
// inside. For a 349 px group that gives x = 253 and a right edge at 337. The group must already
// have its width when this runs.
QPushButton *applyButton(QWidget *group, const char *name, int y, const QString &caption)
{
    return place<QPushButton>(group, name, {group->width() - 96, y, 84, 28}, caption);
}

} // namespace

TfrmKanji::TfrmKanji(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmKanji"));
    setFixedSize(configpages::PageWidth, configpages::PageHeight);

    lblKanji = place<QLabel>(this, "lblKanji", {16, 6, 480, 26}, QStringLiteral("Kanji"));
    configpages::styleTitle(lblKanji);

    // Left column: kanji print mode and kanji code system.
    gpbKanjiChars = place<QGroupBox>(this, "gpbKanjiChars", {16, 40, 349, 76},
                                     QStringLiteral("Print mode for Kanji Chars"));
    rbdSeKanjiAtivar = place<QRadioButton>(gpbKanjiChars, "rbdSeKanjiAtivar",
                                           {12, 25, 220, 21}, QStringLiteral("Ativar"));
    rbdSetKanjiDesativar = place<QRadioButton>(gpbKanjiChars, "rbdSetKanjiDesativar",
                                               {12, 48, 220, 21}, QStringLiteral("Desativar"));
    // Desativar is the design default; carregar replaces it with the stored choice when the store
    // has one.
    rbdSetKanjiDesativar->setChecked(true);
    // btoSetKanji gets no connect in this constructor, unlike the other Apply and Print buttons
    // below.
    btoSetKanji = applyButton(gpbKanjiChars, "btoSetKanji", 34, QStringLiteral("Apply"));

    gpbCharCodeSystem = place<QGroupBox>(this, "gpbCharCodeSystem", {16, 122, 349, 122},
                                         QStringLiteral("Kanji char code system"));
    lblInfoKanjiCharCode = place<QLabel>(
        gpbCharCodeSystem, "lblInfoKanjiCharCode", {12, 24, 325, 36},
        QStringLiteral("Whether Japanese or Simplified Chinese is configured"));
    lblInfoKanjiCharCode->setWordWrap(true);
    rbdJISGB2312 = place<QRadioButton>(gpbCharCodeSystem, "rbdJISGB2312", {12, 64, 247, 21},
                                       QStringLiteral("JIS or GB2312"));
    rbdSHIFTJISEUCCN = place<QRadioButton>(gpbCharCodeSystem, "rbdSHIFTJISEUCCN",
                                           {12, 88, 247, 21},
                                           QStringLiteral("SHIFT JIS or EUC-CN"));
    // SHIFT JIS/EUC-CN is the default, which btoCharCodeSystemClick sends as 1.
    rbdSHIFTJISEUCCN->setChecked(true);
    btoCharCodeSystem = applyButton(gpbCharCodeSystem, "btoCharCodeSystem", 82,
                                    QStringLiteral("Apply"));

    // Right column: spacing and the character-set printouts.
    gpbCharSpacing = place<QGroupBox>(this, "gpbCharSpacing", {373, 40, 349, 64},
                                      QStringLiteral("Char spacing"));
    lblCharSpacingLeft = place<QLabel>(gpbCharSpacing, "lblCharSpacingLeft", {12, 28, 56, 24},
                                       QStringLiteral("Left"));
    EditCharSpacingLeft = numberEdit(gpbCharSpacing, "EditCharSpacingLeft", {70, 28, 48, 24},
                                     QStringLiteral("10"), 3);
    lblCharSpacingRight = place<QLabel>(gpbCharSpacing, "lblCharSpacingRight",
                                        {132, 28, 60, 24}, QStringLiteral("Right"));
    EditCharSpacingRight = numberEdit(gpbCharSpacing, "EditCharSpacingRight",
                                      {194, 28, 48, 24}, QStringLiteral("10"), 3);
    btoCharSpacing = applyButton(gpbCharSpacing, "btoCharSpacing", 26, QStringLiteral("Apply"));

    gpbPrintUnicodeCharSet = place<QGroupBox>(this, "gpbPrintUnicodeCharSet",
                                              {373, 110, 349, 64},
                                              QStringLiteral("Print Unicode Char Set"));
    lblPrintUnicodeCharSet = place<QLabel>(gpbPrintUnicodeCharSet, "lblPrintUnicodeCharSet",
                                           {12, 28, 56, 24}, QStringLiteral("Range"));
    Label1 = place<QLabel>(gpbPrintUnicodeCharSet, "Label1", {70, 28, 20, 24},
                           QStringLiteral("0x"));
    EditRangeUnicodeCharSet = numberEdit(gpbPrintUnicodeCharSet, "EditRangeUnicodeCharSet",
                                         {92, 28, 40, 24}, QStringLiteral("10"), 2);
    btoImprimirUnicodeCharSet = applyButton(gpbPrintUnicodeCharSet, "btoImprimirUnicodeCharSet",
                                            26, QStringLiteral("Print"));

    gpbPrintUnicodeSupportedCharSet = place<QGroupBox>(
        this, "gpbPrintUnicodeSupportedCharSet", {373, 180, 349, 64},
        QStringLiteral("Print unicode supported char set"));
    btoImprimirUnicodeSupportedCharSet = applyButton(
        gpbPrintUnicodeSupportedCharSet, "btoImprimirUnicodeSupportedCharSet", 26,
        QStringLiteral("Print"));

    // Bottom: the character code system across both columns.
    GroupCodeSystem = place<QGroupBox>(this, "GroupCodeSystem", {16, 250, 706, 64},
                                       QStringLiteral("Char code system"));
    cbCharCodeSystem = place<QComboBox>(GroupCodeSystem, "cbCharCodeSystem", {12, 28, 300, 26});
    // The item order is the meaning of the index: btoCodeSystemClick sends currentIndex as-is and
    // salvar stores it. Reordering or inserting items changes both what is sent and how stored
    // values load back.
    cbCharCodeSystem->addItems({QStringLiteral("Unicode(UTF8)"),
                                QStringLiteral("Traditional Chinese(BIG5E)"),
                                QStringLiteral("Simplified Chinese(EUC-CN)"),
                                QStringLiteral("Japanese(Shift JIS)"),
                                QStringLiteral("International")});
    btoCodeSystem = applyButton(GroupCodeSystem, "btoCodeSystem", 26, QStringLiteral("Apply"));

    connect(btoCharCodeSystem, &QPushButton::clicked, this, &TfrmKanji::btoCharCodeSystemClick);
    connect(btoCharSpacing, &QPushButton::clicked, this, &TfrmKanji::btoCharSpacingClick);
    connect(btoImprimirUnicodeCharSet, &QPushButton::clicked, this,
            &TfrmKanji::btoImprimirUnicodeCharSetClick);
    connect(btoImprimirUnicodeSupportedCharSet, &QPushButton::clicked, this,
            &TfrmKanji::btoImprimirUnicodeSupportedCharSetClick);
    connect(btoCodeSystem, &QPushButton::clicked, this, &TfrmKanji::btoCodeSystemClick);
    // All three number edits feed the same slot, so editing a spacing value also re-enables the
    // Unicode Print button after it was disabled for a bad range.
    for (QLineEdit *edit : {EditCharSpacingLeft, EditCharSpacingRight, EditRangeUnicodeCharSet})
        connect(edit, &QLineEdit::textChanged, this, &TfrmKanji::EditRangeUnicodeCharSetChange);
}

void TfrmKanji::ligar(Session *session)
{
    m_session = session;
}

void TfrmKanji::definirControleFluxo(std::function<QString()> item)
{
    m_controleFluxo = std::move(item);
}

// FrameEnter copies the session pointer and the flow-control text into locals, so the job lambda
// captures neither this nor the callback. The result is passed to the completion lambda, which
// disables Apply while the printer reports its native set.
void TfrmKanji::FrameEnter()
{
    Session *sessao = m_session;
    // With no provider set through definirControleFluxo, an empty string is passed as the
    // flow-control item.
    const QString fluxo = m_controleFluxo ? m_controleFluxo() : QString();
    m_session->printer().run(
        this,
        [sessao, fluxo](PrinterLibrary &lib, Host &host) {
            return Peripheral::queryNativeSet(lib, host, sessao->serialVirtual, fluxo);
        },
        [this](bool nativo) { btoSetKanji->setEnabled(!nativo); });
}

void TfrmKanji::btoSetKanjiCharsClick()
{
    // Only the Ativar button is read; any other state, including neither button checked, sends
    // false.
    const bool ativar = rbdSeKanjiAtivar->isChecked();
    m_session->printer().run(this, [ativar](PrinterLibrary &lib, Host &) { KanjiSettings::printMode(lib, ativar); });
}

void TfrmKanji::btoCharCodeSystemClick()
{
    // Maps the two radio buttons to a code: JIS/GB2312 gives 0, and anything else gives 1.
    const int sistema = rbdJISGB2312->isChecked() ? 0 : 1;
    m_session->printer().run(this, [sistema](PrinterLibrary &lib, Host &) { KanjiSettings::codeSystem(lib, sistema); });
}

void TfrmKanji::btoCharSpacingClick()
{
    // Both texts are passed unparsed, with the right value ahead of the left in charSpacing's
    // argument order; validation is left to charSpacing.
    const QString direita = EditCharSpacingRight->text();
    const QString esquerda = EditCharSpacingLeft->text();
    m_session->printer().run(this, [direita, esquerda](PrinterLibrary &lib, Host &host) {
        KanjiSettings::charSpacing(lib, host, direita, esquerda);
    });
}

void TfrmKanji::btoImprimirUnicodeCharSetClick()
{
    // unicodeRange parses the edit's text and returns no value when it is not a usable range.
    const std::optional<int> faixa = KanjiSettings::unicodeRange(EditRangeUnicodeCharSet->text());
    if (!faixa) {
        // Not a range: nothing is sent until one of the edits changes.
        btoImprimirUnicodeCharSet->setEnabled(false);
        return;
    }
    // Only a parsed value reaches the printer job; the raw text never leaves the page here.
    const int c = *faixa;
    m_session->printer().run(this, [c](PrinterLibrary &lib, Host &) { KanjiSettings::printUnicodeCharSet(lib, c); });
}

void TfrmKanji::btoImprimirUnicodeSupportedCharSetClick()
{
    // Needs no input from the page, so nothing is captured.
    m_session->printer().run(this, [](PrinterLibrary &lib, Host &) { KanjiSettings::printUnicodeSupportedCharSet(lib); });
}

void TfrmKanji::btoCodeSystemClick()
{
    // The index is 0 to 4 in the combo's item order, e.g. "Japanese(Shift JIS)" gives 3.
    const int indice = cbCharCodeSystem->currentIndex();
    m_session->printer().run(
        this, [indice](PrinterLibrary &lib, Host &host) { KanjiSettings::charCodeSystem(lib, host, indice); });
}

void TfrmKanji::EditRangeUnicodeCharSetChange()
{
    // Only ever enables; disabling happens solely in btoImprimirUnicodeCharSetClick on a rejected
    // range.
    btoImprimirUnicodeCharSet->setEnabled(true);
}

// ----- remembered settings -----

void TfrmKanji::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    // Keys and control lists must match salvar exactly, or a saved value is lost or lands on the
    // wrong control.
    loadText(store, QStringLiteral("CharSpacingLeft"), EditCharSpacingLeft);
    loadText(store, QStringLiteral("CharSpacingRight"), EditCharSpacingRight);
    loadText(store, QStringLiteral("RangeUnicodeCharSet"), EditRangeUnicodeCharSet);
    // The radio buttons are listed in the same order as in salvar, so the stored choice maps back
    // to the same button.
    loadChoice(store, QStringLiteral("KanjiChars"), {rbdSeKanjiAtivar, rbdSetKanjiDesativar});
    loadChoice(store, QStringLiteral("CharCodeSystemKanji"), {rbdJISGB2312, rbdSHIFTJISEUCCN});
    loadIndex(store, QStringLiteral("CharCodeSystem"), cbCharCodeSystem);
}

void TfrmKanji::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    // The raw texts are saved even when invalid; the range is validated only when Print is
    // pressed.
    saveText(store, QStringLiteral("CharSpacingLeft"), EditCharSpacingLeft->text());
    saveText(store, QStringLiteral("CharSpacingRight"), EditCharSpacingRight->text());
    saveText(store, QStringLiteral("RangeUnicodeCharSet"), EditRangeUnicodeCharSet->text());
    saveChoice(store, QStringLiteral("KanjiChars"), {rbdSeKanjiAtivar, rbdSetKanjiDesativar});
    saveChoice(store, QStringLiteral("CharCodeSystemKanji"), {rbdJISGB2312, rbdSHIFTJISEUCCN});
    // The combo is stored as its index, so the item order in the constructor defines what the
    // number means.
    saveInt(store, QStringLiteral("CharCodeSystem"), cbCharCodeSystem->currentIndex());
}
