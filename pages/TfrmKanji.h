#pragma once

#include <QFrame>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The kanji page: kanji print mode and code system, spacing around kanji characters,
// character-set sample printouts and the character code system.
class TfrmKanji : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmKanji(QWidget *parent = nullptr);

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
    void btoSetKanjiCharsClick();                   // behaviour comes with the kanji page behaviour
    // The page's own handlers.
    void btoCharCodeSystemClick();                  // behaviour comes with the kanji page behaviour
    void btoCharSpacingClick();                     // behaviour comes with the kanji page behaviour
    void btoImprimirUnicodeCharSetClick();          // behaviour comes with the kanji page behaviour
    void btoImprimirUnicodeSupportedCharSetClick(); // behaviour comes with the kanji page behaviour
    void btoCodeSystemClick();                      // behaviour comes with the kanji page behaviour
    void EditRangeUnicodeCharSetChange();           // behaviour comes with the kanji page behaviour
};
