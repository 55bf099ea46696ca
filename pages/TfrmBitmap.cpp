/*
 * Builds the bitmap frame at fixed positions, loads a picture into a scaled preview and keeps its
 * path and a loaded flag, which the enclosing page reads when it prints. Checking the
 * transformation box and choosing fit or custom size switch which format radios and size edits can
 * be used. carregar and salvar move these choices to and from the settings store, using the same
 * 0/1 codes both ways. ligar must be called before the load button is used, because loading opens
 * the chooser through the session's host.
 */
#include "pages/TfrmBitmap.h"
#include "pages/StoredControls.h"

#include "LanguageTable.h"
#include "commands/ImagePrinting.h"
#include "core/Mensagem.h"
#include "core/Session.h"
#include "pages/PageLayout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

// Built once from the image-printing chooser filter and shared by every frame.
const QString TfrmBitmap::OpenPictureDialog1Filter = QString::fromLatin1(ImagePrinting::kPictureFilter);

TfrmBitmap::TfrmBitmap(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmBitmap"));
    // The fixed size lets the enclosing page put this frame and the logo frame in the same place.
    setFixedSize(FrameWidth, FrameHeight);

    // Picture: its name, the preview and the two buttons under it.
    lblNomeImagem = place<QLabel>(this, "lblNomeImagem", {0, 4, 300, 20},
                                  QStringLiteral("Nenhuma imagem selecionada"));
    // The tooltip repeats the caption so that a long path, cut off by the 300-pixel label, can
    // still be read in full.
    lblNomeImagem->setToolTip(lblNomeImagem->text());
    imgBitmap = place<QLabel>(this, "imgBitmap", {0, 26, 300, 194});
    imgBitmap->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    imgBitmap->setAlignment(Qt::AlignCenter);
    // Filling with the Base role makes the empty preview look like an input field instead of the
    // page background.
    imgBitmap->setBackgroundRole(QPalette::Base);
    imgBitmap->setAutoFillBackground(true);
    btoCarregaBitmap = place<QPushButton>(this, "btoCarregaBitmap", {0, 228, 110, 30},
                                          QStringLiteral("Carregar"));
    btoLimparBitmap = place<QPushButton>(this, "btoLimparBitmap", {116, 228, 110, 30},
                                         QStringLiteral("Limpar"));

    grpFormato = place<QGroupBox>(this, "grpFormato", {316, 0, 390, 58},
                                  QStringLiteral("Formato"));
    rdbFormatoPaisagem = place<QRadioButton>(grpFormato, "rdbFormatoPaisagem",
                                             {14, 26, 170, 22}, QStringLiteral("Paisagem"));
    rdbFormatoPaisagem->setChecked(true);
    rdbFormatoRetrato = place<QRadioButton>(grpFormato, "rdbFormatoRetrato",
                                            {194, 26, 170, 22}, QStringLiteral("Retrato"));

    chkEspecial = place<QCheckBox>(this, "chkEspecial", {318, 68, 388, 22},
                                   QStringLiteral("Habilitar transformação"));

    gpbAtributo = place<QGroupBox>(this, "gpbAtributo", {316, 96, 390, 120},
                                   QStringLiteral("Transformação"));
    rdbAtributoAjustar = place<QRadioButton>(gpbAtributo, "rdbAtributoAjustar",
                                             {14, 32, 168, 22},
                                             QStringLiteral("Ajustar à página"));
    // Fit is the default size choice, but it stays disabled until chkEspecialClick turns the
    // transformation on.
    rdbAtributoAjustar->setChecked(true);
    rdbAtributoAjustar->setEnabled(false);
    gpdAtributoPersonalizado = place<QRadioButton>(gpbAtributo, "gpdAtributoPersonalizado",
                                                   {14, 62, 168, 22},
                                                   QStringLiteral("Personalizado"));
    gpdAtributoPersonalizado->setEnabled(false);

    // Custom size: height and width in percent, rotation in degrees.
    struct Row
    {
        // These are reference members, so the loop below stores each created widget straight into
        // the frame's own pointer.
        QLabel *&label;
        const char *labelName;
        QString caption;
        QLineEdit *&edit;
        const char *editName;
        QString value;
    };
    const Row rows[] = {
        {lblAtributoAltura, "lblAtributoAltura", QStringLiteral("Altura"), txtAtributoAltura,
         "txtAtributoAltura", QStringLiteral("100")},
        {lblAtributoLargura, "lblAtributoLargura", QStringLiteral("Largura"),
         txtAtributoLargura, "txtAtributoLargura", QStringLiteral("100")},
        {lblAtributoRotacionar, "lblAtributoRotacionar", QStringLiteral("Rotação"),
         txtAtributoRotacionar, "txtAtributoRotacionar", QStringLiteral("0")},
    };
    // Rows are 30 pixels apart (y = 24, 54, 84), which lines them up with the two "%" labels and
    // the "graus" label placed after the loop.
    int y = 24;
    for (const Row &row : rows) {
        row.label = place<QLabel>(gpbAtributo, row.labelName, {192, y, 84, 24}, row.caption);
        row.edit = place<QLineEdit>(gpbAtributo, row.editName, {278, y, 48, 24}, row.value);
        // Three characters allow values up to 999. A minus sign takes one of the three, so "-99"
        // is the lowest value that can be typed.
        row.edit->setMaxLength(3);
        row.edit->setAlignment(Qt::AlignRight);
        row.edit->setEnabled(false);
        y += 30;
    }
    // These labels have no object name, so the caption table, which finds controls by objectName,
    // never rewrites them.
    place<QLabel>(gpbAtributo, "", {332, 24, 50, 24}, QStringLiteral("%"));
    place<QLabel>(gpbAtributo, "", {332, 54, 50, 24}, QStringLiteral("%"));
    lblGraus = place<QLabel>(gpbAtributo, "lblGraus", {332, 84, 54, 24}, QStringLiteral("graus"));

    // Only the settings store chooses the dithering; the group is not shown.
    gpbDithering = place<QGroupBox>(this, "gpbDithering", {316, 222, 390, 40},
                                    QStringLiteral("Bitmap dithering"));
    // The group stays hidden, but carregar still sets its radios and the print routine reads
    // rdbBayer.
    gpbDithering->hide();
    rdbBayer = place<QRadioButton>(gpbDithering, "rdbBayer", {14, 16, 170, 22},
                                   QStringLiteral("Bayer"));
    rdbBayer->setChecked(true);
    rdbFloyde = place<QRadioButton>(gpbDithering, "rdbFloyde", {194, 16, 170, 22},
                                    QStringLiteral("Floyd-Steinberg"));

    // These connect to clicked, which setChecked does not emit. That is why carregar calls the
    // handlers itself after it changes the checks.
    connect(chkEspecial, &QCheckBox::clicked, this, &TfrmBitmap::chkEspecialClick);
    connect(rdbAtributoAjustar, &QRadioButton::clicked, this,
            &TfrmBitmap::rdbAtributoAjustarClick);
    connect(gpdAtributoPersonalizado, &QRadioButton::clicked, this,
            &TfrmBitmap::gpdAtributoPersonalizadoClick);
}

void TfrmBitmap::btoCarregaBitmapClick()
{
    Host &host = m_session->host();
    // An empty name means the chooser was cancelled; nothing changes in that case.
    const QString arquivo = host.openFileName(this, QString(), QString(), OpenPictureDialog1Filter);
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    // Auto-transform applies the orientation stored in the file, so the preview is shown upright.
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        // The previous file, its preview and the loaded flag stay as they were.
        caixaErroAplicacao(host, leitor.errorString());
        return;
    }
    // Centred, reduced with its proportions kept when larger than the frame, never enlarged.
    QPixmap quadro = QPixmap::fromImage(imagem);
    // contentsRect leaves out the sunken frame. For a content area of 296 by 190, a 600 by 300
    // image becomes 296 by 148, while a 200 by 100 image is shown at its own size.
    const QSize area = imgBitmap->contentsRect().size();
    if (quadro.width() > area.width() || quadro.height() > area.height())
        quadro = quadro.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    imgBitmap->setPixmap(quadro);
    // The path and the flag are set only after the image decodes, so a failed load keeps the
    // previous file.
    caminhoImagem = arquivo;
    lblNomeImagem->setText(arquivo);
    lblNomeImagem->setToolTip(arquivo);
    bitmapCarregado = true;
}

void TfrmBitmap::btoLimparBitmapClick()
{
    imgBitmap->clear();
    // The placeholder comes from the language table, so it follows the active language rather than
    // the Portuguese text set at construction.
    lblNomeImagem->setText(translate(QString::fromLatin1(ImagePrinting::kNoImageSelected)));
    lblNomeImagem->setToolTip(lblNomeImagem->text());
    caminhoImagem.clear();
    bitmapCarregado = false;
}

// The transformation and the paper format exclude each other. Turning the check on enables
// fit/custom and disables landscape/portrait, and the reverse when it is turned off. The edits
// need both the check and custom: with the check on and fit chosen, they stay off.
void TfrmBitmap::chkEspecialClick()
{
    const bool ligado = chkEspecial->isChecked();
    rdbAtributoAjustar->setEnabled(ligado);
    gpdAtributoPersonalizado->setEnabled(ligado);
    rdbFormatoPaisagem->setEnabled(!ligado);
    rdbFormatoRetrato->setEnabled(!ligado);
    const bool edicoes = ligado && gpdAtributoPersonalizado->isChecked();
    for (QLineEdit *e : {txtAtributoAltura, txtAtributoLargura, txtAtributoRotacionar})
        e->setEnabled(edicoes);
}

// The check state is not tested here, because this radio can only be clicked while
// chkEspecialClick has enabled it.
void TfrmBitmap::rdbAtributoAjustarClick()
{
    for (QLineEdit *e : {txtAtributoAltura, txtAtributoLargura, txtAtributoRotacionar})
        e->setEnabled(false);
}

void TfrmBitmap::gpdAtributoPersonalizadoClick()
{
    for (QLineEdit *e : {txtAtributoAltura, txtAtributoLargura, txtAtributoRotacionar})
        e->setEnabled(true);
}

// ----- remembered settings -----

void TfrmBitmap::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    loadText(store, QStringLiteral("BitmapAltura"), txtAtributoAltura);
    loadText(store, QStringLiteral("BitmapLargura"), txtAtributoLargura);
    loadText(store, QStringLiteral("BitmapRotacao"), txtAtributoRotacionar);
    // The size choice means something only while "Ativar Especial" is on.
    if (store.integer(QStringLiteral("BitmapEspecial")) == 1) {
        chkEspecial->setChecked(true);
        // Called directly because setChecked does not emit clicked. Custom is still unchecked at
        // this point, so all three edits end up disabled.
        chkEspecialClick();
        if (const auto ajuste = store.integer(QStringLiteral("BitmapAjustarPersonalizar"))) {
            // A stored 0 means fit. Height and width are turned off again here, and rotation keeps
            // the disabled state that chkEspecialClick just gave it.
            if (*ajuste == 0) {
                rdbAtributoAjustar->setChecked(true);
                txtAtributoAltura->setEnabled(false);
                txtAtributoLargura->setEnabled(false);
            } else {
                // Any non-zero value means custom. The edits are enabled first, then the radio is
                // checked, which does not fire its click handler.
                gpdAtributoPersonalizadoClick();
                gpdAtributoPersonalizado->setChecked(true);
            }
        }
    }
    // 0 selects the first radio and anything else the second, matching the 1/0 that salvar writes
    // for portrait and Floyd-Steinberg.
    loadPair(store, QStringLiteral("BitmapFormato"), rdbFormatoPaisagem, rdbFormatoRetrato);
    loadPair(store, QStringLiteral("BitmapRender"), rdbBayer, rdbFloyde);
}

void TfrmBitmap::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    saveText(store, QStringLiteral("BitmapAltura"), txtAtributoAltura->text());
    saveText(store, QStringLiteral("BitmapLargura"), txtAtributoLargura->text());
    saveText(store, QStringLiteral("BitmapRotacao"), txtAtributoRotacionar->text());
    // Written even while the transformation is off; carregar reads it back only when
    // BitmapEspecial is 1.
    saveInt(store, QStringLiteral("BitmapAjustarPersonalizar"), gpdAtributoPersonalizado->isChecked() ? 1 : 0);
    saveCheck(store, QStringLiteral("BitmapEspecial"), chkEspecial);
    saveInt(store, QStringLiteral("BitmapFormato"), rdbFormatoRetrato->isChecked() ? 1 : 0);
    saveInt(store, QStringLiteral("BitmapRender"), rdbFloyde->isChecked() ? 1 : 0);
}
