#pragma once

#include <QFrame>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmBitmap;
class TfrmLogo;

// The "Bitmap & Logo" page: the bitmap frame or the logo frame, chosen by two radios,
// and the print, cut and feed buttons that serve both.
class TfrmBitmapLogo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmBitmapLogo(QWidget *parent = nullptr);

    QLabel *lblBitmapImpressao;
    TfrmBitmap *frmBitmap1;
    TfrmLogo *frmLogo1;
    QGroupBox *gpbBitmapLogo;
    QRadioButton *rdbBitmap;
    QRadioButton *rdbLogo;
    QPushButton *btoImprimirBitmap;
    QPushButton *btoFeed;
    QPushButton *btoCortaParcial;
    QPushButton *btoCortaTotal;

public slots:
    // The main window connects the cut, feed and load buttons to these.
    void btoCortaParcialClick();              // behaviour comes with the bitmap and logo behaviour
    void btoCortaTotalClick();                // behaviour comes with the bitmap and logo behaviour
    void btoFeedClick();                      // behaviour comes with the bitmap and logo behaviour
    void frmBitmap1btoCarregaBitmapClick();   // behaviour comes with the bitmap printing behaviour
    // The page's own handlers.
    void btoImprimirBitmapClick();            // behaviour comes with the bitmap and logo behaviour
    void frmBitmap1txtAtributoAlturaExit();   // behaviour comes with the bitmap printing behaviour
    void rdbBitmapClick();                    // behaviour comes with the bitmap and logo behaviour
    void rdbLogoClick();                      // behaviour comes with the bitmap and logo behaviour
};
