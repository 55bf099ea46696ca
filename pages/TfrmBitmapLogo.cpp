#include "pages/TfrmBitmapLogo.h"

#include "pages/PageLayout.h"
#include "pages/TfrmBitmap.h"
#include "pages/TfrmLogo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

TfrmBitmapLogo::TfrmBitmapLogo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmBitmapLogo"));
    setFixedSize(printing::PageWidth, printing::PageHeight);

    lblBitmapImpressao = place<QLabel>(this, "lblBitmapImpressao", {16, 6, 480, 26},
                                       QStringLiteral("Impressão de bitmap e logo"));
    printing::styleTitle(lblBitmapImpressao);

    // Both frames share one place; the bitmap frame is the one shown at first.
    frmLogo1 = new TfrmLogo(this);
    frmLogo1->setObjectName(QStringLiteral("frmLogo1"));
    frmLogo1->move(16, 42);
    frmLogo1->hide();
    frmBitmap1 = new TfrmBitmap(this);
    frmBitmap1->setObjectName(QStringLiteral("frmBitmap1"));
    frmBitmap1->move(16, 42);

    gpbBitmapLogo = place<QGroupBox>(this, "gpbBitmapLogo", {16, 306, 226, 44});
    rdbBitmap = place<QRadioButton>(gpbBitmapLogo, "rdbBitmap", {12, 11, 100, 22},
                                    QStringLiteral("Bitmap"));
    rdbBitmap->setChecked(true);
    rdbLogo = place<QRadioButton>(gpbBitmapLogo, "rdbLogo", {120, 11, 100, 22},
                                  QStringLiteral("Logo"));

    btoFeed = place<QPushButton>(this, "btoFeed", {258, 314, 110, 30}, QStringLiteral("Feed"));
    btoCortaParcial = place<QPushButton>(this, "btoCortaParcial", {374, 314, 110, 30},
                                         QStringLiteral("Cortar parcial"));
    btoCortaTotal = place<QPushButton>(this, "btoCortaTotal", {490, 314, 110, 30},
                                       QStringLiteral("Cortar total"));
    btoImprimirBitmap = place<QPushButton>(this, "btoImprimirBitmap", {612, 314, 110, 30},
                                           QStringLiteral("Imprimir"));

    connect(btoImprimirBitmap, &QPushButton::clicked, this,
            &TfrmBitmapLogo::btoImprimirBitmapClick);
    connect(rdbBitmap, &QRadioButton::clicked, this, &TfrmBitmapLogo::rdbBitmapClick);
    connect(rdbLogo, &QRadioButton::clicked, this, &TfrmBitmapLogo::rdbLogoClick);
    connect(frmBitmap1->btoLimparBitmap, &QPushButton::clicked, frmBitmap1,
            &TfrmBitmap::btoLimparBitmapClick);
    for (QLineEdit *edit : {frmBitmap1->txtAtributoAltura, frmBitmap1->txtAtributoLargura,
                            frmBitmap1->txtAtributoRotacionar})
        connect(edit, &QLineEdit::editingFinished, this,
                &TfrmBitmapLogo::frmBitmap1txtAtributoAlturaExit);
}

void TfrmBitmapLogo::btoCortaParcialClick()
{
    // The partial cut comes with the bitmap and logo behaviour (the text page's cut).
}

void TfrmBitmapLogo::btoCortaTotalClick()
{
    // The total cut comes with the bitmap and logo behaviour (the text page's cut).
}

void TfrmBitmapLogo::btoFeedClick()
{
    // The feed comes with the bitmap and logo behaviour (the text page's feed).
}

void TfrmBitmapLogo::frmBitmap1btoCarregaBitmapClick()
{
    // Loading the picture comes with the bitmap printing behaviour.
}

void TfrmBitmapLogo::btoImprimirBitmapClick()
{
    // Printing the bitmap or the logos comes with the bitmap and logo behaviour.
}

void TfrmBitmapLogo::frmBitmap1txtAtributoAlturaExit()
{
    // Correcting negative sizes comes with the bitmap printing behaviour.
}

void TfrmBitmapLogo::rdbBitmapClick()
{
    // Bringing the bitmap frame to front comes with the bitmap and logo behaviour.
}

void TfrmBitmapLogo::rdbLogoClick()
{
    // Bringing the logo frame to front comes with the bitmap and logo behaviour.
}
