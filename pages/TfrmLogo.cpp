#include "pages/TfrmLogo.h"

#include "pages/ClickLabel.h"
#include "pages/PageLayout.h"
#include "pages/TfrmIncluirLogo.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

TfrmLogo::TfrmLogo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmLogo"));
    setFixedSize(FrameWidth, FrameHeight);

    frmIncluirLogo1 = new TfrmIncluirLogo(this);
    frmIncluirLogo1->setObjectName(QStringLiteral("frmIncluirLogo1"));
    frmIncluirLogo1->move(0, 0);

    // Preview: a sunken well that holds the image, with the position under it.
    auto *well = place<QFrame>(this, "", {322, 2, 206, 150});
    well->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    well->setBackgroundRole(QPalette::Base);
    well->setAutoFillBackground(true);
    imgLogo = place<QLabel>(well, "imgLogo", {2, 2, 202, 146});
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->hide();

    lblAnterior = place<ClickLabel>(this, "lblAnterior", {322, 158, 36, 24}, QStringLiteral("<<"));
    lblPosicao = place<QLabel>(this, "lblPosicao", {358, 158, 134, 24}, QStringLiteral("0 de 0"));
    lblPosicao->setAlignment(Qt::AlignCenter);
    lblProximo = place<ClickLabel>(this, "lblProximo", {492, 158, 36, 24}, QStringLiteral(">>"));
    for (ClickLabel *arrow : {lblAnterior, lblProximo}) {
        arrow->setAlignment(Qt::AlignCenter);
        QFont font = arrow->font();
        font.setBold(true);
        arrow->setFont(font);
    }

    // Logo kind and the memory operations.
    auto *kind = place<QGroupBox>(this, "", {540, 0, 166, 70});
    rdbLogoNV = place<QRadioButton>(kind, "rdbLogoNV", {12, 12, 148, 22},
                                    QStringLiteral("Não Volátil"));
    rdbLogoNV->setChecked(true);
    rdbLogoDL = place<QRadioButton>(kind, "rdbLogoDL", {12, 38, 148, 22},
                                    QStringLiteral("Volátil"));
    btoUpload = place<QPushButton>(this, "btoUpload", {540, 80, 166, 30},
                                   QStringLiteral("Upload"));
    btoClear = place<QPushButton>(this, "btoClear", {540, 116, 166, 30},
                                  QStringLiteral("Clear NV logos"));

    // Non-volatile logos to print.
    lblImpressaoLogo = place<QLabel>(this, "lblImpressaoLogo", {322, 196, 384, 22},
                                     QStringLiteral("Logos para impressão:"));
    QCheckBox **boxes[] = {&chkImpressaoLogo1, &chkImpressaoLogo2, &chkImpressaoLogo3,
                           &chkImpressaoLogo4, &chkImpressaoLogo5, &chkImpressaoLogo6,
                           &chkImpressaoLogo7};
    for (int i = 0; i < 7; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        *boxes[i] = place<QCheckBox>(this, ("chkImpressaoLogo" + n).constData(),
                                     {322 + i * 54, 222, 50, 22}, QString::fromLatin1(n));
    }

    connect(lblProximo, &ClickLabel::clicked, this, &TfrmLogo::lblProximoClick);
    connect(lblAnterior, &ClickLabel::clicked, this, &TfrmLogo::lblAnteriorClick);
    connect(rdbLogoNV, &QRadioButton::clicked, this, &TfrmLogo::rdbLogoNVClick);
    connect(rdbLogoDL, &QRadioButton::clicked, this, &TfrmLogo::rdbLogoDLClick);
    connect(btoUpload, &QPushButton::clicked, this, &TfrmLogo::btoUploadClick);
    connect(btoClear, &QPushButton::clicked, this, &TfrmLogo::btoClearClick);
}

void TfrmLogo::lblProximoClick()
{
    // Stepping the preview comes with the logo management behaviour.
}

void TfrmLogo::lblAnteriorClick()
{
    // Stepping the preview comes with the logo management behaviour.
}

void TfrmLogo::rdbLogoNVClick()
{
    // The non-volatile limits come with the logo management behaviour.
}

void TfrmLogo::rdbLogoDLClick()
{
    // The volatile limits come with the logo management behaviour.
}

void TfrmLogo::btoUploadClick()
{
    // Uploading the logos comes with the logo management behaviour.
}

void TfrmLogo::btoClearClick()
{
    // Erasing the non-volatile logos comes with the logo management behaviour.
}
