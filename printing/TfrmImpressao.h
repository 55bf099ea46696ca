#pragma once

#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The text printing page: typed text with simple formatting or a text file, paper feed
// and the two cuts.
class TfrmImpressao : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmImpressao(QWidget *parent = nullptr);

    // Filter of the text file chooser `odOpenFile`.
    static const QString odOpenFileFilter;

    QLabel *lblTextoImpressao;
    QCheckBox *chkFormatado;
    QCheckBox *chkKanji;
    QGroupBox *gpbTipoImpressao;
    QRadioButton *rdbImpressaoNormal;
    QRadioButton *rdbImpressaoElite;
    QRadioButton *rdbImpressaoCondensado;
    QGroupBox *gpbTipoFormatacao;
    QCheckBox *chkFormatacaoNegrito;
    QCheckBox *chkFormatacaoItalico;
    QCheckBox *chkFormatacaoSublinhado;
    QCheckBox *chkLarguraDupla;
    QCheckBox *chkAlturaDupla;
    QCheckBox *chkQuadrupleSize;
    QCheckBox *chkFormatacaoExpandido;
    QPlainTextEdit *memTexto;
    QCheckBox *cbPrintFile;
    QLineEdit *ePrintFilename;
    QPushButton *btTextFile;
    QPushButton *btoImprimirTexto;
    QPushButton *btoFeed;
    QPushButton *btoCortaParcial;
    QPushButton *btoCortaTotal;

public slots:
    // The main window connects the print, feed, cut, file and file-choice buttons to these.
    void btoImprimirTextoClick(); // behaviour comes with the text printing behaviour
    void btoFeedClick();          // behaviour comes with the text printing behaviour
    void btoCortaParcialClick();  // behaviour comes with the text printing behaviour
    void btoCortaTotalClick();    // behaviour comes with the text printing behaviour
    void btTextFileClick();       // behaviour comes with the text printing behaviour
    void cbPrintFileClick();      // behaviour comes with the text printing behaviour
    // The page's own handlers.
    void memTextoChange();        // behaviour comes with the text printing behaviour
    void chkFormatadoClick();     // behaviour comes with the text printing behaviour
    void chkKanjiClick();         // does nothing, by design
};
