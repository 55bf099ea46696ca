#pragma once

#include <QFrame>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The barcode page: symbology, data, bar width, position of the readable characters and
// their font.
class TfrmCodigoBarras : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmCodigoBarras(QWidget *parent = nullptr);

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

public slots:
    // The main window connects the symbology list and the print button to these.
    void ComboBox1Change();       // behaviour comes with the barcode printing behaviour
    void btoImprimirBarraClick(); // behaviour comes with the barcode printing behaviour
};
