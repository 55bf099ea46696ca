#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;
class SettingsStore;

// The kanji page: kanji print mode and code system, spacing around kanji characters,
// character-set sample printouts and the character code system.
class TfrmKanji : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmKanji(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;

    // The session, handed over when the main window builds the page.
    void ligar(Session *session);
    // Where the page reads the serial panel's flow-control item for the command-set query.
    void definirControleFluxo(std::function<QString()> item);

    QLabel *lblKanji;

    QGroupBox *gpbKanjiChars;
    QRadioButton *rbdSeKanjiAtivar;
    QRadioButton *rbdSetKanjiDesativar;
    QPushButton *btoSetKanji;

    QGroupBox *gpbCharCodeSystem;
    QLabel *lblInfoKanjiCharCode;
    QRadioButton *rbdJISGB2312;
    QRadioButton *rbdSHIFTJISEUCCN;
    QPushButton *btoCharCodeSystem;

    QGroupBox *gpbCharSpacing;
    QLabel *lblCharSpacingLeft;
    QLineEdit *EditCharSpacingLeft;
    QLabel *lblCharSpacingRight;
    QLineEdit *EditCharSpacingRight;
    QPushButton *btoCharSpacing;

    QGroupBox *gpbPrintUnicodeCharSet;
    QLabel *lblPrintUnicodeCharSet;
    QLabel *Label1;
    QLineEdit *EditRangeUnicodeCharSet;
    QPushButton *btoImprimirUnicodeCharSet;

    QGroupBox *gpbPrintUnicodeSupportedCharSet;
    QPushButton *btoImprimirUnicodeSupportedCharSet;

    QGroupBox *GroupCodeSystem;
    QComboBox *cbCharCodeSystem;
    QPushButton *btoCodeSystem;

public slots:
    // The main window connects the kanji print-mode Apply to this.
    void btoSetKanjiCharsClick();
    // The page's own handlers.
    void btoCharCodeSystemClick();
    void btoCharSpacingClick();
    void btoImprimirUnicodeCharSetClick();
    void btoImprimirUnicodeSupportedCharSetClick();
    void btoCodeSystemClick();
    void EditRangeUnicodeCharSetChange();
    // Entering the page: the command-set query; the kanji print-mode Apply is usable only
    // while the printer is not in its native set.
    void FrameEnter();

private:
    Session *m_session = nullptr;
    std::function<QString()> m_controleFluxo;
};
