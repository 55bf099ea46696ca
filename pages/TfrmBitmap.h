#pragma once

#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;
class SettingsStore;

// The bitmap frame of the "Bitmap & Logo" page: the image file with its preview, the
// paper layout, the optional transformation and the (hidden) dithering choice.
class TfrmBitmap : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmBitmap(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;

    // Hands the frame the session it works in (its host shows the chooser and the boxes).
    void ligar(Session *session) { m_session = session; }

    // The file the chooser holds (empty: none chosen, or forgotten by "Limpar") and whether
    // it was loaded into the preview. The path only changes when the chosen file decodes, so
    // the file printed is always the one previewed.
    QString caminhoImagem;
    bool bitmapCarregado = false;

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
    void btoCarregaBitmapClick();         // chooser, preview, name and loaded flag
    void btoLimparBitmapClick();          // forgets the file, the preview and the loaded flag
    void chkEspecialClick();              // enabling of the format and transformation controls
    void rdbAtributoAjustarClick();       // the three edits off
    void gpdAtributoPersonalizadoClick(); // the three edits on

private:
    Session *m_session = nullptr;
};
