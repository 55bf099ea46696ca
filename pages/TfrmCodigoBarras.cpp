/*
 * Builds the barcode page from fixed-position widgets and turns its controls into a
 * BarcodePrinting::BarcodeJob when "Imprimir" is pressed. The job is handed to the session's
 * printer runner: the first callback prints and reports failures in an error box, and the second
 * asks the main window for a status check. The print button is enabled only while the list holds a
 * real symbology, and the constructor's connection keeps that rule whatever moves the selection.
 * carregar and salvar move the same choices to and from the settings store under the "Barras…"
 * keys.
 */
#include "pages/TfrmCodigoBarras.h"
#include "pages/StoredControls.h"

#include "commands/BarcodePrinting.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "pages/PageLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using printing::place;

// Design defaults: EAN8 selected, medium width, characters below the bars and condensed font.
// These hold until carregar finds stored values.
TfrmCodigoBarras::TfrmCodigoBarras(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("frmCodigoBarras"));
    setFixedSize(printing::PageWidth, printing::PageHeight);

    lblCodigoBarraImpressao = place<QLabel>(this, "lblCodigoBarraImpressao", {16, 6, 480, 26},
                                            QStringLiteral("Impressão de código de barras"));
    printing::styleTitle(lblCodigoBarraImpressao);

    gpbCodigoBarras = place<QGroupBox>(this, "gpbCodigoBarras", {16, 40, 706, 84},
                                       QStringLiteral("Código de barras"));
    lblTipoBarra = place<QLabel>(gpbCodigoBarras, "lblTipoBarra", {14, 24, 180, 20},
                                 QStringLiteral("Tipo de barra"));
    ComboBox1 = place<QComboBox>(gpbCodigoBarras, "ComboBox1", {14, 46, 180, 26});
    ComboBox1->addItems({QStringLiteral("EAN8"), QStringLiteral("EAN13"),
                         QStringLiteral("CODE39"), QStringLiteral("CODE93"),
                         QStringLiteral("CODE128"), QStringLiteral("PDF 417"),
                         QStringLiteral("UPCA"), QStringLiteral("UPCE"), QStringLiteral("ITF"),
                         QStringLiteral("MSI"), QStringLiteral("ISBN"),
                         QStringLiteral("PLESSEY"), QStringLiteral("CODABAR")});
    // Thirteen items were added, so the whole list opens without a scroll bar.
    ComboBox1->setMaxVisibleItems(13);
    ComboBox1->setCurrentIndex(0);
    lblCodigoBarra = place<QLabel>(gpbCodigoBarras, "lblCodigoBarra", {208, 24, 300, 20},
                                   QStringLiteral("Código"));
    Edit1 = place<QLineEdit>(gpbCodigoBarras, "Edit1", {208, 47, 484, 24},
                             QStringLiteral("1234567"));

    GroupBox1 = place<QGroupBox>(this, "GroupBox1", {16, 132, 706, 170},
                                 QStringLiteral("Configuração"));

    GroupBox2 = place<QGroupBox>(GroupBox1, "GroupBox2", {12, 26, 150, 132},
                                 QStringLiteral("Largura"));
    rdbLarguraFino = place<QRadioButton>(GroupBox2, "rdbLarguraFino", {12, 28, 130, 22},
                                         QStringLiteral("Fino"));
    rdbLarguraMedio = place<QRadioButton>(GroupBox2, "rdbLarguraMedio", {12, 54, 130, 22},
                                          QStringLiteral("Médio"));
    rdbLarguraMedio->setChecked(true);
    rdbLarguraGrosso = place<QRadioButton>(GroupBox2, "rdbLarguraGrosso", {12, 80, 130, 22},
                                           QStringLiteral("Grosso"));

    GroupBox3 = place<QGroupBox>(GroupBox1, "GroupBox3", {172, 26, 330, 132},
                                 QStringLiteral("Posição do caractere"));
    rdbPosicaoTopo = place<QRadioButton>(GroupBox3, "rdbPosicaoTopo", {12, 28, 310, 22},
                                         QStringLiteral("Acima do código de barras"));
    rdbPosicaoFundo = place<QRadioButton>(GroupBox3, "rdbPosicaoFundo", {12, 52, 310, 22},
                                          QStringLiteral("Abaixo do código de barras"));
    rdbPosicaoFundo->setChecked(true);
    rdbPosicaoTopoFundo = place<QRadioButton>(GroupBox3, "rdbPosicaoTopoFundo",
                                              {12, 76, 310, 22},
                                              QStringLiteral("Acima e abaixo do código"));
    rdbPosicaoSem = place<QRadioButton>(GroupBox3, "rdbPosicaoSem", {12, 100, 310, 22},
                                        QStringLiteral("Não apresentar caractere"));

    GroupBox4 = place<QGroupBox>(GroupBox1, "GroupBox4", {512, 26, 182, 132},
                                 QStringLiteral("Fonte"));
    rdbFonteNormal = place<QRadioButton>(GroupBox4, "rdbFonteNormal", {12, 28, 162, 22},
                                         QStringLiteral("Normal"));
    rdbFonteCondensado = place<QRadioButton>(GroupBox4, "rdbFonteCondensado",
                                             {12, 54, 162, 22}, QStringLiteral("Condensado"));
    rdbFonteCondensado->setChecked(true);

    btoImprimirBarra = place<QPushButton>(this, "btoImprimirBarra", {612, 314, 110, 30},
                                          QStringLiteral("Imprimir"));

    // Whatever changes the selection (the operator, the settings store) keeps the rule.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TfrmCodigoBarras::atualizarImprimir);
}

// Every print goes through m_session, so this must be called before the print button can be used.
void TfrmCodigoBarras::ligar(Session *session)
{
    m_session = session;
}

// Runs for every index change through the constructor's connection, and again from
// ComboBox1Change.
void TfrmCodigoBarras::atualizarImprimir()
{
    btoImprimirBarra->setEnabled(BarcodePrinting::isSymbology(ComboBox1->currentIndex()));
}

// Replaces whatever the operator typed with the new symbology's sample data. An index that
// isSymbology rejects, such as -1 with nothing selected, leaves the text as it is and only
// disables printing.
void TfrmCodigoBarras::ComboBox1Change()
{
    const int indice = ComboBox1->currentIndex();
    if (BarcodePrinting::isSymbology(indice))
        Edit1->setText(BarcodePrinting::sampleData(indice));
    atualizarImprimir();
}

// Converts the radios into the numbers the job carries. Width: Fino 0, Médio 1, Grosso 2.
// Position: above 1, below 2, both 3, none 0. Font: Normal 0, Condensado 1. For example, the
// design defaults give width 1, position 2 and font 1.
void TfrmCodigoBarras::btoImprimirBarraClick()
{
    BarcodePrinting::BarcodeJob job;
    job.symbology = ComboBox1->currentIndex();
    if (!BarcodePrinting::isSymbology(job.symbology))
        return; // nothing to print; "Imprimir" is not usable then
    job.width = rdbLarguraFino->isChecked() ? 0 : rdbLarguraMedio->isChecked() ? 1 : 2;
    job.position = rdbPosicaoTopo->isChecked()        ? 1
                   : rdbPosicaoFundo->isChecked()     ? 2
                   : rdbPosicaoTopoFundo->isChecked() ? 3
                                                      : 0;
    job.font = rdbFonteNormal->isChecked() ? 0 : 1;
    job.data = Edit1->text();

    // The job is captured by value, so the printing callback uses the values read here and never
    // touches the widgets.
    m_session->printer().run(
        this,
        [job](PrinterLibrary &lib, Host &host) {
            return BarcodePrinting::print(lib, job, [&host](const Failure &falha) { caixaErro(host, falha.text()); });
        },
        [this](const BarcodePrinting::Outcome &resultado) {
            // The status check is requested only when the outcome's refreshStatus flag says so.
            if (resultado.refreshStatus)
                emit verificacaoStatusPedida();
        });
}

// ----- remembered settings -----

void TfrmCodigoBarras::carregar(SettingsStore &store)
{
    using namespace StoredControls;
    // The symbology index is loaded through the combo box, so the constructor's connection
    // re-evaluates the print button for the stored symbology.
    loadIndex(store, QStringLiteral("BarrasTipoCodigo"), ComboBox1);
    loadText(store, QStringLiteral("BarrasCodigo"), Edit1);
    loadChoice(store, QStringLiteral("BarrasLargura"), {rdbLarguraFino, rdbLarguraMedio, rdbLarguraGrosso});
    loadChoice(store, QStringLiteral("BarrasPosicao"),
               {rdbPosicaoTopo, rdbPosicaoFundo, rdbPosicaoTopoFundo, rdbPosicaoSem});
    loadPair(store, QStringLiteral("BarrasFonte"), rdbFonteNormal, rdbFonteCondensado);
}

// Uses the same keys as carregar. The font is written as 1 for condensed and 0 otherwise, which
// matches the pair given to loadPair.
void TfrmCodigoBarras::salvar(SettingsStore &store) const
{
    using namespace StoredControls;
    saveInt(store, QStringLiteral("BarrasTipoCodigo"), ComboBox1->currentIndex());
    saveText(store, QStringLiteral("BarrasCodigo"), Edit1->text());
    saveChoice(store, QStringLiteral("BarrasLargura"), {rdbLarguraFino, rdbLarguraMedio, rdbLarguraGrosso});
    saveChoice(store, QStringLiteral("BarrasPosicao"),
               {rdbPosicaoTopo, rdbPosicaoFundo, rdbPosicaoTopoFundo, rdbPosicaoSem});
    saveInt(store, QStringLiteral("BarrasFonte"), rdbFonteCondensado->isChecked() ? 1 : 0);
}
