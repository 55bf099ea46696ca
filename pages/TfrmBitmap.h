#pragma once

#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The bitmap frame of the "Bitmap & Logo" page: the image file with its preview, the
// paper layout, the optional transformation and the (hidden) dithering choice.
class TfrmBitmap : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmBitmap(QWidget *parent = nullptr);

    static constexpr int FrameWidth = 706;
    static constexpr int FrameHeight = 262;

    // Filter of the picture chooser `OpenPictureDialog1`.
    static const QString OpenPictureDialog1Filter;

    QLabel *lblNomeImagem;
    QLabel *imgBitmap;
    QPushButton *btoCarregaBitmap;
    QPushButton *btoLimparBitmap;
    QGroupBox *grpFormato;
    QRadioButton *rdbFormatoPaisagem;
    QRadioButton *rdbFormatoRetrato;
    QCheckBox *chkEspecial;
    QGroupBox *gpbAtributo;
    QRadioButton *rdbAtributoAjustar;
    QRadioButton *gpdAtributoPersonalizado;
    QLabel *lblAtributoAltura;
    QLineEdit *txtAtributoAltura;
    QLabel *lblAtributoLargura;
    QLineEdit *txtAtributoLargura;
    QLabel *lblAtributoRotacionar;
    QLineEdit *txtAtributoRotacionar;
    QLabel *lblGraus;
    QGroupBox *gpbDithering;
    QRadioButton *rdbBayer;
    QRadioButton *rdbFloyde;

public slots:
    // The main window reaches the load button through the page (frmBitmap1btoCarregaBitmapClick).
    void btoCarregaBitmapClick();         // behaviour comes with the bitmap printing behaviour
    void btoLimparBitmapClick();          // behaviour comes with the bitmap printing behaviour
    void chkEspecialClick();              // behaviour comes with the bitmap printing behaviour
    void rdbAtributoAjustarClick();       // behaviour comes with the bitmap printing behaviour
    void gpdAtributoPersonalizadoClick(); // behaviour comes with the bitmap printing behaviour
};
