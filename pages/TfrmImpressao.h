#pragma once

#include "commands/TextPrinting.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class Host;
class PrinterLibrary;

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Session;
class SettingsStore;

// The text printing page: typed text with simple formatting or a text file, paper feed
// and the two cuts.
class TfrmImpressao : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmImpressao(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;

    // Hands the page the session it works in.
    void ligar(Session *session);
    // Whether the chosen interface is the parallel port (the partial cut waits for it).
    void definirInterfaceParalela(bool paralela) { m_paralela = paralela; }
    // Entering the page: control positions and the enabling rule of "Imprimir".
    void aoEntrar();

    // Filter of the text file chooser `odOpenFile` ("description|patterns|..."; the host
    // shows it in the dialog's own form).
    static const QString odOpenFileFilter;

    // The memo's printer lines: one per memo line; a line break at the very end does not
    // start another line.
    QStringList linhasDoTexto() const;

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

signals:
    // A job went well: the main window checks the printer's state.
    void verificacaoStatusPedida();

public slots:
    // The main window connects the print, feed, cut, file and file-choice buttons to these.
    void btoImprimirTextoClick(); // the memo with its formatting, or the chosen file
    void btoFeedClick();
    void btoCortaParcialClick();
    void btoCortaTotalClick();
    void btTextFileClick();       // file chooser; on OK the file mode is switched on
    void cbPrintFileClick();      // enabling rule of "Imprimir"
    // The page's own handlers.
    void memTextoChange();        // enabling rule of "Imprimir"
    void chkFormatadoClick();     // makes every pitch and formatting control usable
    void chkKanjiClick();         // does nothing, by design

private:
    // Runs one of the page's jobs on the printer thread and shows its outcome.
    void executar(std::function<TextPrinting::Outcome(PrinterLibrary &, Host &)> trabalho);

    Session *m_session = nullptr;
    bool m_paralela = false;
};
