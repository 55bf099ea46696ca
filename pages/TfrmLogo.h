#pragma once

#include <QFrame>
#include <QStringList>

class ClickLabel;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TfrmIncluirLogo;

// The logo frame of the "Bitmap & Logo" page: the slot list, the preview with its
// position, the logo kind (non-volatile or volatile), upload, erase and the choice of the
// non-volatile logos to print.
class TfrmLogo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmLogo(QWidget *parent = nullptr);

    static constexpr int FrameWidth = 706;
    static constexpr int FrameHeight = 262;

    // Preview state: the slot paths copied at the last rebuild, the logo shown (1-based)
    // and the slot count at the last rebuild.
    QStringList arquivosLogo;
    int posicaoLogo = 0;
    int totalLogos = 0;

    TfrmIncluirLogo *frmIncluirLogo1;
    QLabel *imgLogo;
    ClickLabel *lblAnterior;
    QLabel *lblPosicao;
    ClickLabel *lblProximo;
    QRadioButton *rdbLogoNV;
    QRadioButton *rdbLogoDL;
    QPushButton *btoUpload;
    QPushButton *btoClear;
    QLabel *lblImpressaoLogo;
    QCheckBox *chkImpressaoLogo1;
    QCheckBox *chkImpressaoLogo2;
    QCheckBox *chkImpressaoLogo3;
    QCheckBox *chkImpressaoLogo4;
    QCheckBox *chkImpressaoLogo5;
    QCheckBox *chkImpressaoLogo6;
    QCheckBox *chkImpressaoLogo7;

public slots:
    void lblProximoClick();  // behaviour comes with the logo management behaviour
    void lblAnteriorClick(); // behaviour comes with the logo management behaviour
    void rdbLogoNVClick();   // behaviour comes with the logo management behaviour
    void rdbLogoDLClick();   // behaviour comes with the logo management behaviour
    void btoUploadClick();   // behaviour comes with the logo management behaviour
    void btoClearClick();    // behaviour comes with the logo management behaviour
};
