#include "pages/TfrmIncluirLogo.h"

#include "pages/ClickLabel.h"
#include "pages/PageLayout.h"

#include <QLineEdit>

using printing::place;

const QString TfrmIncluirLogo::OpenPictureDialogLogoFilter = QStringLiteral("Bitmaps (*.bmp)");

namespace {

// The small "+" and "-" labels of a slot row, drawn as flat square buttons.
void styleSlotButton(ClickLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    label->setFont(font);
}

} // namespace

TfrmIncluirLogo::TfrmIncluirLogo(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmIncluirLogo"));
    setFixedSize(FrameWidth, FrameHeight);

    lblLogo = place<ClickLabel>(this, "lblLogo", {0, 2, 250, 22},
                                QStringLiteral("Incluir Logo"));
    QFont linkFont = lblLogo->font();
    linkFont.setUnderline(true);
    lblLogo->setFont(linkFont);
    QPalette linkPalette = lblLogo->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(0x1A, 0x4F, 0x9C));
    lblLogo->setPalette(linkPalette);
    connect(lblLogo, &ClickLabel::clicked, this, &TfrmIncluirLogo::lblLogoClick);

    QLineEdit **edits[SlotCount] = {&logo1, &logo2, &logo3, &logo4, &logo5, &logo6, &logo7};
    ClickLabel **choosers[SlotCount] = {&arquivo1, &arquivo2, &arquivo3, &arquivo4,
                                        &arquivo5, &arquivo6, &arquivo7};
    ClickLabel **removers[SlotCount] = {&remover1, &remover2, &remover3, &remover4,
                                        &remover5, &remover6, &remover7};
    for (int i = 0; i < SlotCount; ++i) {
        const int slot = i + 1;
        const int y = 30 + i * 32;
        const QByteArray n = QByteArray::number(slot);
        QLineEdit *edit = place<QLineEdit>(this, ("logo" + n).constData(), {0, y, 246, 26});
        edit->setReadOnly(true);
        edit->hide();
        ClickLabel *chooser = place<ClickLabel>(this, ("arquivo" + n).constData(),
                                                {252, y, 26, 26}, QStringLiteral("+"));
        styleSlotButton(chooser);
        chooser->hide();
        ClickLabel *remover = place<ClickLabel>(this, ("remover" + n).constData(),
                                                {282, y, 26, 26}, QStringLiteral("-"));
        styleSlotButton(remover);
        remover->hide();
        *edits[i] = edit;
        *choosers[i] = chooser;
        *removers[i] = remover;
        connect(chooser, &ClickLabel::clicked, this, [this, slot] { carregarEnderecoLogo(slot); });
        connect(remover, &ClickLabel::clicked, this, [this, slot] { removerEnderecoLogo(slot); });
    }
}

void TfrmIncluirLogo::lblLogoClick()
{
    // Adding a slot comes with the logo management behaviour.
}

void TfrmIncluirLogo::carregarEnderecoLogo(int)
{
    // Choosing a slot's file comes with the logo management behaviour.
}

void TfrmIncluirLogo::removerEnderecoLogo(int)
{
    // Removing a slot comes with the logo management behaviour.
}
