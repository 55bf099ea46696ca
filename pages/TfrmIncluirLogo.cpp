/*
 * Manages up to seven logo slots, each row being a read-only path edit with a "+" and a "-" label.
 * Only the first quantidadeLogos rows are shown. enderecosLogo and the edits hold the same paths,
 * and carregarEnderecoLogo and removerSlot keep them in step. Removing a slot shifts the later
 * slots up, so the slots in use always run contiguously from slot 1. Choosing a file or removing a
 * slot emits signals so the owner can rebuild the preview.
 */
#include "pages/TfrmIncluirLogo.h"

#include "pages/ClickLabel.h"
#include "pages/PageLayout.h"
#include "LanguageTable.h"
#include "commands/ImagePrinting.h"
#include "core/Mensagem.h"
#include "core/Session.h"

#include <QFileInfo>

#include <QLineEdit>

using printing::place;

const QString TfrmIncluirLogo::OpenPictureDialogLogoFilter = QString::fromLatin1(ImagePrinting::kPictureFilter);

namespace {

// The small "+" and "-" labels of a slot row, drawn as flat square buttons.
void styleSlotButton(ClickLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    QFont font = label->font();
    font.setBold(true);
    // The point size is raised by 2 above the inherited size, so "+" and "-" look larger than the
    // surrounding text.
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
    // Underlined blue text makes lblLogo look like a link; clicking it adds a slot.
    linkPalette.setColor(QPalette::WindowText, QColor(0x1A, 0x4F, 0x9C));
    lblLogo->setPalette(linkPalette);
    connect(lblLogo, &ClickLabel::clicked, this, &TfrmIncluirLogo::lblLogoClick);

    // These arrays point at the member fields themselves, so one loop can create all seven rows
    // and still fill logo1 … remover7 by name.
    QLineEdit **edits[SlotCount] = {&logo1, &logo2, &logo3, &logo4, &logo5, &logo6, &logo7};
    ClickLabel **choosers[SlotCount] = {&arquivo1, &arquivo2, &arquivo3, &arquivo4,
                                        &arquivo5, &arquivo6, &arquivo7};
    ClickLabel **removers[SlotCount] = {&remover1, &remover2, &remover3, &remover4,
                                        &remover5, &remover6, &remover7};
    for (int i = 0; i < SlotCount; ++i) {
        const int slot = i + 1;
        // Rows are 32 pixels apart starting at y = 30. Slot 1 sits at 30 and slot 7 at 222, and
        // slot 7's 26-pixel widgets end at 248, inside the 262-pixel frame.
        const int y = 30 + i * 32;
        const QByteArray n = QByteArray::number(slot);
        QLineEdit *edit = place<QLineEdit>(this, ("logo" + n).constData(), {0, y, 246, 26});
        edit->setReadOnly(true);
        // Every row starts hidden; lblLogoClick shows them one at a time.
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
        // Each lambda captures its own slot number, 1 … 7, so every row shares the two
        // slot-numbered handlers.
        connect(chooser, &ClickLabel::clicked, this, [this, slot] { carregarEnderecoLogo(slot); });
        connect(remover, &ClickLabel::clicked, this, [this, slot] { removerEnderecoLogo(slot); });
    }
}

QLineEdit *TfrmIncluirLogo::edicao(int slot) const
{
    QLineEdit *const edits[SlotCount] = {logo1, logo2, logo3, logo4, logo5, logo6, logo7};
    // The index is slot - 1 with no range check, so callers must pass 1 … 7.
    return edits[slot - 1];
}

void TfrmIncluirLogo::mostrarLinha(int slot, bool visivel)
{
    ClickLabel *const choosers[SlotCount] = {arquivo1, arquivo2, arquivo3, arquivo4, arquivo5, arquivo6, arquivo7};
    ClickLabel *const removers[SlotCount] = {remover1, remover2, remover3, remover4, remover5, remover6, remover7};
    edicao(slot)->setVisible(visivel);
    choosers[slot - 1]->setVisible(visivel);
    removers[slot - 1]->setVisible(visivel);
}

QString TfrmIncluirLogo::getValorLogo(int slot) const
{
    // A slot number out of range returns an empty string and never indexes the list.
    return slot >= 1 && slot <= SlotCount ? enderecosLogo[slot - 1] : QString();
}

QStringList TfrmIncluirLogo::enderecosEmUso() const
{
    // Returns the first quantidadeLogos entries; with three in use, these are the paths of slots
    // 1, 2 and 3.
    return enderecosLogo.mid(0, quantidadeLogos);
}

int TfrmIncluirLogo::arquivosExistentes() const
{
    int existentes = 0;
    for (int i = 1; i <= quantidadeLogos; ++i)
        existentes += !getValorLogo(i).isEmpty() && QFileInfo::exists(getValorLogo(i));
    return existentes;
}

void TfrmIncluirLogo::lblLogoClick()
{
    // At the limit the count stays the same and the translated message is shown instead.
    if (quantidadeLogos < maxLogos) {
        ++quantidadeLogos;
        mostrarLinha(quantidadeLogos, true);
    } else {
        caixaErro(m_session->host(), translate(QString::fromLatin1(ImagePrinting::kNoMoreLogos)));
    }
}

void TfrmIncluirLogo::carregarEnderecoLogo(int slot)
{
    if (slot < 1 || slot > SlotCount)
        return;
    // A cancelled chooser returns an empty name, which leaves the slot unchanged.
    const QString arquivo = m_session->host().openFileName(this, QString(), QString(), OpenPictureDialogLogoFilter);
    if (arquivo.isEmpty())
        return;
    enderecosLogo[slot - 1] = arquivo;
    edicao(slot)->setText(arquivo);
    emit visualizacaoPedida();
}

bool TfrmIncluirLogo::removerSlot(int slot)
{
    const int n = quantidadeLogos;
    if (n == 0 || slot < 1 || slot > n)
        return false;
    // Each later slot moves up one place. With three in use, removing slot 1 copies slot 2 into 1
    // and slot 3 into 2, then empties and hides row 3, leaving two in use.
    for (int i = slot; i < n; ++i) {
        edicao(i)->setText(edicao(i + 1)->text());
        enderecosLogo[i - 1] = enderecosLogo[i];
    }
    edicao(n)->clear();
    enderecosLogo[n - 1].clear();
    mostrarLinha(n, false);
    quantidadeLogos = n - 1;
    return true;
}

void TfrmIncluirLogo::removerEnderecoLogo(int slot)
{
    if (!removerSlot(slot))
        return;
    const int n = quantidadeLogos;
    // Only the slot that is now last is checked, and the preview is requested only when it names
    // an existing file. slotRemovido is emitted after every real removal.
    if (n > 0 && !getValorLogo(n).isEmpty() && QFileInfo::exists(getValorLogo(n)))
        emit visualizacaoPedida();
    emit slotRemovido(arquivosExistentes());
}
