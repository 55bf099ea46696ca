#pragma once

#include <QFrame>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;
class SettingsStore;

// The barcode page: symbology, data, bar width, position of the readable characters and
// their font.
class TfrmCodigoBarras : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmCodigoBarras(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;

    // Hands the page the session it works in.
    void ligar(Session *session);

    QLabel *lblCodigoBarraImpressao;
    QGroupBox *gpbCodigoBarras;
    QLabel *lblTipoBarra;
    QComboBox *ComboBox1;
    QLabel *lblCodigoBarra;
    QLineEdit *Edit1;
    QGroupBox *GroupBox1;
    QGroupBox *GroupBox2;
    QRadioButton *rdbLarguraFino;
    QRadioButton *rdbLarguraMedio;
    QRadioButton *rdbLarguraGrosso;
    QGroupBox *GroupBox3;
    QRadioButton *rdbPosicaoTopo;
    QRadioButton *rdbPosicaoFundo;
    QRadioButton *rdbPosicaoTopoFundo;
    QRadioButton *rdbPosicaoSem;
    QGroupBox *GroupBox4;
    QRadioButton *rdbFonteNormal;
    QRadioButton *rdbFonteCondensado;
    QPushButton *btoImprimirBarra;

signals:
    // A print went to the printer (whatever the library answered): the main window checks
    // the printer's state.
    void verificacaoStatusPedida();

public slots:
    // The main window connects the operator's choice in the symbology list and the print
    // button to these.
    void ComboBox1Change();       // the chosen symbology's sample data into Edit1
    void btoImprimirBarraClick(); // the barcode of Edit1 as the radios say, on the printer thread

private:
    // "Imprimir" is usable only with a symbology selected.
    void atualizarImprimir();

    Session *m_session = nullptr;
};
