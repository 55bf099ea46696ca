// The main window with the recording printer library and host: first show, the connect
// sequences, model detection, the interface page's handlers, page switching and close.
#include "JanelaDeTeste.h"

#include "LanguageTable.h"
#include "core/Session.h"
#include "pages/TfrmConfiguracao.h"
#include "app/TformPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Object names of the seven tab buttons, looked up with ctl; abasHabilitadas and the colour checks
// walk them in this order, so any expected list of enabled tabs must follow the same order.
const QStringList kAbas = {"btoTabImpressao", "btoBitmap", "btoTabCodigoBarra", "btoTabConfiguracao",
                           "btoTabInfo", "btoTabOutros", "btoKanji"};

// Fixture that adds one enabled-tab helper; the window, the recording library m_lib, the host
// m_host and the criar/limpar/sequencia helpers the tests use come from JanelaDeTeste.
class PrincipalTest : public JanelaDeTeste
{
protected:
    // Collects the names of the enabled tab buttons in kAbas order. Comparing the result with a
    // QStringList therefore checks both that the listed tabs are enabled and that every other tab
    // is disabled.
    QStringList abasHabilitadas() const
    {
        QStringList r;
        for (const QString &n : kAbas)
            if (ctl<QPushButton>(n)->isEnabled())
                r << n;
        return r;
    }
};

// ----- first show -----

TEST_F(PrincipalTest, FirstShowLeavesOnlyTheConfigurationPage)
{
    // The language Apply of the first show tells the printer and refreshes the status: a
    // healthy printer keeps the indicator hidden.
    limpar();
    // Scripted after limpar and before the window exists, so the status read made during the first
    // show gets this reply instead of the library's default.
    m_lib.scriptReply("LeituraStatusEstendido", QByteArray("\x12\x80\x00\x03", 4));
    // criarSemLimpar is used instead of criar so the reply scripted just above is still queued
    // when start-up runs.
    criarSemLimpar();
    EXPECT_EQ(abasHabilitadas(), QStringList{"btoTabConfiguracao"});
    EXPECT_EQ(janela().paginaNaFrente(), janela().frmConfiguracao1);
    // The selected tab is drawn with a white font on a grey gradient start; every other tab's
    // gradient ends at the blue-grey checked in the loop below.
    EXPECT_EQ(janela().btoTabConfiguracao->look().font, QColor(Qt::white));
    EXPECT_EQ(janela().btoTabConfiguracao->look().from, QColor(0xC0, 0xC0, 0xC0));
    for (const QString &n : kAbas) {
        if (n != "btoTabConfiguracao") {
            // The tab name is streamed into the failure message so a wrong colour names its
            // button.
            EXPECT_EQ(ctl<GradientButton>(n)->look().to, QColor(0x8F, 0x9D, 0xBE)) << n.toStdString();
        }
    }

    // Before any connection, the printing, partial-cut and IP groups and the model label stay
    // hidden, while the firmware group is shown.
    EXPECT_TRUE(ctl<QGroupBox>("GroupPrinting")->isHidden());
    EXPECT_TRUE(ctl<QGroupBox>("gbPartialCutAdjust")->isHidden());
    EXPECT_TRUE(ctl<QGroupBox>("GroupIP")->isHidden());
    EXPECT_TRUE(ctl<QGroupBox>("GroupFirmware")->isVisible());
    EXPECT_TRUE(ctl<QLabel>("LB_PrinterID")->isHidden());
    EXPECT_TRUE(janela().Label1->isHidden());
    EXPECT_TRUE(janela().Image1->isHidden());
    // USB is the default interface, and its panel is the one in front of the configuration page.
    EXPECT_TRUE(ctl<QRadioButton>("rdbUsb")->isChecked());
    EXPECT_EQ(janela().frmConfiguracao1->painelNaFrente(), ctl<QWidget>("PanelUsb"));
    // The window opens at a fixed size.
    EXPECT_EQ(janela().size(), QSize(738, 601));
    // No connection at start-up.
    EXPECT_EQ(m_lib.count("IniciaPorta"), 0);
}

TEST_F(PrincipalTest, CaptionCarriesTheProgramVersion)
{
    criar();
    // versaoPrograma returns the build's project version macro, and the caption appends it after
    // the branded product text.
    EXPECT_EQ(TformPrincipal::versaoPrograma(), QStringLiteral(VARNHOLT_PROJECT_VERSION));
    EXPECT_EQ(janela().windowTitle(), "Varnholt Printers Reza Software v" VARNHOLT_PROJECT_VERSION);
    // With the branding files present, marcaAlternativa is set and start-up shows no message box.
    EXPECT_TRUE(janela().marcaAlternativa);
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

TEST_F(PrincipalTest, BrandingSetsInterfaceChoicesAndModelNames)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    // Branding hides the parallel and Zigbee radios and moves the wireless radio to the parallel
    // radio's x position, so no gap is left where the parallel radio was.
    EXPECT_TRUE(c->rdbParalela->isHidden());
    EXPECT_TRUE(c->rdbZigbee->isHidden());
    EXPECT_FALSE(c->rdbWireless->isHidden());
    EXPECT_EQ(c->rdbWireless->x(), c->rdbParalela->x());
    // Branding renames only the caption of the RD_OP_RX7100 radio; the object keeps its name.
    EXPECT_EQ(c->RD_OP_RX7300->text(), "RX7300");
    EXPECT_EQ(c->RD_OP_RX7100->text(), "RX5500");
    // The model label sits at a fixed spot in the title area once branding is applied.
    EXPECT_EQ(janela().LB_PrinterID->pos(), QPoint(420, 2));
    EXPECT_FALSE(janela().windowIcon().isNull());
}

// The branding files are checked one at a time, and the first one missing stops the branding. Each
// case leaves a different file as the first missing one.
TEST_F(PrincipalTest, MissingBrandingFileIsReportedAndLaterStepsSkipped)
{
    struct Caso { const char *presente; const char *ausente; };
    // First case: no file is present, so the image is reported. Second case: the image is copied
    // in, so the icon becomes the first missing file.
    for (const Caso c : {Caso{nullptr, "varnholtrx5500.jpg"}, Caso{"varnholtrx5500.jpg", "varnholt.ico"}}) {
        // Every pass closes the previous window, clears the recording and deletes the branding
        // files. copiarAsset then puts back only the file the case names.
        fechar();
        limpar();
        removerArquivos();
        if (c.presente)
            copiarAsset(c.presente);
        // The false argument builds the window without restoring the branding files.
        criarSemLimpar(false);
        // Exactly one box is expected. The first missing file ends the branding steps, so the
        // files after it are never opened and never reported.
        ASSERT_EQ(m_host.boxes.size(), 1) << c.ausente;
        const Host::Box &b = m_host.boxes[0];
        EXPECT_EQ(b.type, Host::Error);
        EXPECT_EQ(b.caption, "Varnholt Printers");
        // The text starts with a fixed prefix, quotes the missing path and ends with the system's
        // message, so only those three parts are checked.
        EXPECT_TRUE(b.text.startsWith("Cannot open file \"")) << b.text.toStdString();
        EXPECT_TRUE(b.text.contains(c.ausente)) << b.text.toStdString();
        EXPECT_TRUE(b.text.endsWith("No such file or directory.")) << b.text.toStdString();
        // A failed branding leaves the default caption, keeps the parallel radio visible and keeps
        // the unbranded model name.
        EXPECT_EQ(janela().windowTitle(), "Quorvane Printers Reza Software v" VARNHOLT_PROJECT_VERSION);
        EXPECT_FALSE(janela().marcaAlternativa);
        EXPECT_FALSE(janela().frmConfiguracao1->rdbParalela->isHidden());
        EXPECT_EQ(janela().frmConfiguracao1->RD_OP_RX7100->text(), "RX7100-TH");
        // Start-up goes on: the window is usable.
        EXPECT_EQ(abasHabilitadas(), QStringList{"btoTabConfiguracao"});
    }
}

TEST_F(PrincipalTest, StartUpAppliesTheLanguageAndTellsThePrinter)
{
    // Writes a second language file next to English. The combo then holds two entries, and English
    // is still the one selected at start-up.
    escreverArquivo("ptbr.vh", QString::fromUtf8("ThisLanguageName=Português\nApply=Aplicar\n").toUtf8());
    criarSemLimpar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    EXPECT_EQ(c->cbLanguage->count(), 2);
    EXPECT_EQ(c->cbLanguage->currentText(), "English");
    // Told, then the status refresh.
    EXPECT_EQ(sequencia(), (QStringList{"FoundSerialVirtual(1)", "TempCommandSet(0)", "ComandoTX 1D FA 30",
                                        "TempCommandRestore()", "TempCommandSet(0)", "LeituraStatusEstendido()",
                                        "TempCommandRestore()"}));

    // Clears the start-up calls so the sequence below holds only what the Apply click does.
    limpar();
    c->cbLanguage->setCurrentIndex(c->cbLanguage->findText(QString::fromUtf8("Português")));
    // Each script call queues return values for later calls of that name. Here TempCommandSet
    // succeeds and the first ComandoTX returns 0, so the sequence stops after the send: there is
    // no TempCommandRestore, no status refresh and no box.
    m_lib.script("TempCommandSet", {1});
    m_lib.script("ComandoTX", {0}); // a failed send is not restored and not reported
    c->RbLinguaAplicar->click();
    // The language file is loaded even though the printer was not told.
    EXPECT_EQ(translate("Apply"), "Aplicar");
    EXPECT_EQ(sequencia(), (QStringList{"TempCommandSet(0)", "ComandoTX 1D FA 31"}));
    EXPECT_TRUE(m_host.boxes.isEmpty());
    // The busy cursor is recorded as switched on, then off, around the apply.
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));

    limpar();
    // When TempCommandSet returns 0, nothing is sent to the printer and the sequence ends at that
    // call.
    m_lib.script("TempCommandSet", {0});
    c->RbLinguaAplicar->click();
    EXPECT_EQ(sequencia(), QStringList{"TempCommandSet(0)"});
}

// ----- connect sequences -----

struct CasoConexao
{
    // Used in SCOPED_TRACE so a failing assertion names the case.
    const char *nome;
    // Scripts the library and clicks the apply button on the freshly created window. Each case
    // runs with its own scripts because criar resets them first.
    std::function<void(PrincipalTest &, TfrmConfiguracao *, RecordingPrinterLibrary &)> preparar;
    // The full expected call sequence, compared as a whole, so both missing and extra calls fail
    // the case.
    QStringList chamadas;
    // Expected value of the session's portaAberta after the apply.
    bool conectado;
    QStringList caixas;   // texts of the boxes shown
    const char *modelo;   // model label, nullptr when hidden
};

// After a good connect: the command set, the product code, then whether the printer has the
// kanji character sets (once per connect), then the model for the library.
const QStringList kDeteccao71 = {"SetPaperWidth(76)", "ConfigFlowControl(0)", "ComandoTX 1D F9 43 00",
                                 "ComandoRX(1)", "ConfigFlowControl(1)", "GetProductCode(10)",
                                 "ComandoTX 1D F9 41 00", "ComandoRX(1)", "ConfiguraModeloImpressora(5)"};

// Each expected sequence starts with FechaPorta() and ConfiguraModeloImpressora(5) before the
// interface-specific steps. Each case with conectado false also ends with
// ConfiguraModeloImpressora(5) and skips the detection list.
const CasoConexao kCasosConexao[] = {
    {"USB direct",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) { c->btoAplicarUSB->click(); },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "FoundSerialVirtual(0)", "IniciaPorta(USB)"}
         + kDeteccao71,
     true, {}, "RX5500"},
    {"USB through the printer's virtual serial port",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &lib) {
         // Both FoundSerialVirtual calls return 1, and each takes one queued port list. The
         // expected sequence has two FoundSerialVirtual(0) calls: one before IniciaPorta and one
         // after the product code is read.
         lib.script("FoundSerialVirtual", {1, 1});
         lib.scriptReply("FoundSerialVirtual0", "COM9\r\n");
         lib.scriptReply("FoundSerialVirtual0", "COM9\r\n");
         lib.scriptReply("GetProductCode", "RX-7100 TH"); // the virtual port makes it an RX7300
         c->btoAplicarUSB->click();
     },
     {"FechaPorta()", "ConfiguraModeloImpressora(5)", "FoundSerialVirtual(0)", "ConfiguraModeloImpressora(7)",
      "IniciaPorta(COM9)", "SetPaperWidth(76)", "ConfigFlowControl(0)", "ComandoTX 1D F9 43 00", "ComandoRX(1)",
      "ConfigFlowControl(2)", "GetProductCode(10)", "ComandoTX 1D F9 41 00", "ComandoRX(1)",
      "ConfiguraModeloImpressora(6)", "FoundSerialVirtual(0)", "ConfiguraModeloImpressora(7)"},
     true, {}, "RX7300"},
    {"USB failing twice without virtual port",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &lib) {
         // The USB open fails, UpdateUsbDevice runs, and the retry fails too. No virtual port is
         // listed, so no third open is tried and the connect fails.
         lib.script("IniciaPorta", {0, 0});
         c->btoAplicarUSB->click();
     },
     // No detection after a failed connect, and no model shown.
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "FoundSerialVirtual(0)", "IniciaPorta(USB)",
                 "UpdateUsbDevice(VARNHOLT)", "IniciaPorta(USB)", "FoundSerialVirtual(0)",
                 "ConfiguraModeloImpressora(5)"},
     false, {"USB Initialization Port Error.\nTurn printer ON or reset it. Then try it again\n"}, nullptr},
    {"USB found as virtual port after the refresh",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &lib) {
         // The two USB opens fail. The first port list is empty, and the second lists two ports.
         // The first of them, COM4, is opened and the third IniciaPorta result lets it succeed.
         lib.script("IniciaPorta", {0, 0, 1});
         lib.script("FoundSerialVirtual", {0, 1});
         lib.scriptReply("FoundSerialVirtual0", "");
         lib.scriptReply("FoundSerialVirtual0", "COM4\r\nCOM5\r\n");
         c->btoAplicarUSB->click();
     },
     {"FechaPorta()", "ConfiguraModeloImpressora(5)", "FoundSerialVirtual(0)", "IniciaPorta(USB)",
      "UpdateUsbDevice(VARNHOLT)", "IniciaPorta(USB)", "FoundSerialVirtual(0)", "ConfiguraModeloImpressora(7)",
      "IniciaPorta(COM4)", "SetPaperWidth(76)", "ConfigFlowControl(0)", "ComandoTX 1D F9 43 00", "ComandoRX(1)",
      "ConfigFlowControl(2)", "GetProductCode(10)", "ComandoTX 1D F9 41 00", "ComandoRX(1)",
      "ConfiguraModeloImpressora(6)", "FoundSerialVirtual(0)"},
     true, {}, "RX7300"},
    {"Ethernet",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) {
         // The four address boxes are joined with dots into the IniciaPorta argument: 127, 0, 0, 1
         // gives 127.0.0.1.
         c->rdbEthernet->click();
         c->EdtIPConf1->setText("127");
         c->EdtIPConf2->setText("0");
         c->EdtIPConf3->setText("0");
         c->EdtIPConf4->setText("1");
         c->btoEthernet->click();
     },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "FechaPorta()", "IniciaPorta(127.0.0.1)"}
         + kDeteccao71,
     true, {}, "RX5500"},
    {"Wireless uses the Ethernet address",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) {
         // No address is typed, so the wireless apply opens the Ethernet boxes' preset address.
         c->rdbWireless->click();
         c->RbApplyWireless->click();
     },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "FechaPorta()", "IniciaPorta(10.1.1.250)"}
         + kDeteccao71,
     true, {}, "RX5500"},
    {"Invalid address is a failed connect",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) {
         // A first part of 300 is rejected before any port call. Only the leading pair of calls
         // and the closing ConfiguraModeloImpressora(5) are recorded, with no second FechaPorta.
         c->rdbEthernet->click();
         c->EdtIPConf1->setText("300");
         c->btoEthernet->click();
     },
     {"FechaPorta()", "ConfiguraModeloImpressora(5)", "ConfiguraModeloImpressora(5)"}, false,
     {"Enter a valid IP Address."}, nullptr},
    {"No interface chosen is a failed connect",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) {
         // An auto-exclusive radio that is checked cannot be unchecked with setChecked(false), so
         // exclusivity is turned off first. With no radio checked, the apply connects nothing and
         // shows no box.
         c->rdbUsb->setAutoExclusive(false);
         c->rdbUsb->setChecked(false);
         c->btoAplicarUSB->click();
     },
     {"FechaPorta()", "ConfiguraModeloImpressora(5)", "ConfiguraModeloImpressora(5)"}, false, {}, nullptr},
    {"Zigbee port name",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &lib) {
         c->rdbZigbee->setChecked(true);
         c->cbZigbeePort->setEditText("COM4");
         c->eZigbeeMac2->setText("1A");
         c->eZigbeeMac1->setText("2B");
         c->eZigbeeMac0->setText("3C");
         // A ready printer for the busy check that follows the connect.
         lib.scriptReply("LeituraStatusEstendido", QByteArray("\x12\x80\x00\x03", 4));
         c->btZigbeeApply->click();
     },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "ConfiguraTaxaSerial(57600)",
                 "IniciaPorta(ZIGBEE://COM4/1A:2B:3C)"}
         + kDeteccao71
         + QStringList{"LeituraStatusEstendido()", "ComandoTX 1D F9 41 00", "ComandoRX(1)",
                       "ComandoTX 1D F9 41 00", "ComandoRX(1)"},
     true, {}, "RX5500"},
    {"Parallel",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &) {
         // Index 1 of the parallel list opens LPT2. ForceUnidirectional comes before the open, and
         // GetParallelMode comes after detection.
         c->rdbParalela->setChecked(true);
         c->cmbParalela->setCurrentIndex(1);
         c->btoAplicarParalela->click();
     },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "ForceUnidirectional(0)", "IniciaPorta(LPT2)"}
         + kDeteccao71 + QStringList{"GetParallelMode()"},
     true, {}, "RX5500"},
    {"Other interface failing",
     [](PrincipalTest &, TfrmConfiguracao *c, RecordingPrinterLibrary &lib) {
         // A single scripted failure is enough: apart from USB, a failed open is not retried. It
         // gives the plain "Initialization port error" box.
         lib.script("IniciaPorta", {0});
         c->rdbEthernet->click();
         c->btoEthernet->click();
     },
     QStringList{"FechaPorta()", "ConfiguraModeloImpressora(5)", "FechaPorta()", "IniciaPorta(10.1.1.250)",
                 "ConfiguraModeloImpressora(5)"},
     false, {"Initialization port error"}, nullptr},
};

// Runs every connect case on a fresh window; SCOPED_TRACE attaches the case name to each failure
// inside the loop.
TEST_F(PrincipalTest, ConnectSequences)
{
    for (const CasoConexao &caso : kCasosConexao) {
        SCOPED_TRACE(caso.nome);
        // criar rebuilds the window and resets the recording and the host boxes, so each case sees
        // only its own calls.
        criar();
        TfrmConfiguracao *c = janela().frmConfiguracao1;
        caso.preparar(*this, c, m_lib);

        EXPECT_EQ(sequencia(), caso.chamadas);
        EXPECT_EQ(m_host.boxTexts(), caso.caixas);
        // Every connect error uses the Error type and the fixed "Error" caption, whatever its
        // text.
        for (const Host::Box &b : m_host.boxes) {
            EXPECT_EQ(b.type, Host::Error);
            EXPECT_EQ(b.caption, "Error");
        }
        EXPECT_EQ(m_session->portaAberta, caso.conectado);
        // A connect enables every tab except the kanji one, and shows the printing and partial-cut
        // groups. A failure leaves only the configuration tab enabled and keeps both groups
        // hidden.
        if (caso.conectado) {
            EXPECT_EQ(abasHabilitadas(), (QStringList{"btoTabImpressao", "btoBitmap", "btoTabCodigoBarra",
                                                      "btoTabConfiguracao", "btoTabInfo", "btoTabOutros"}));
            EXPECT_FALSE(c->GroupPrinting->isHidden());
            EXPECT_FALSE(c->gbPartialCutAdjust->isHidden());
        } else {
            EXPECT_EQ(abasHabilitadas(), QStringList{"btoTabConfiguracao"});
            EXPECT_TRUE(c->GroupPrinting->isHidden());
            EXPECT_TRUE(c->gbPartialCutAdjust->isHidden());
        }
        // The firmware group stays visible and the IP group stays hidden, whatever the outcome.
        EXPECT_FALSE(c->GroupFirmware->isHidden());
        EXPECT_TRUE(c->GroupIP->isHidden());
        // A model label is shown only after a good connect, and its text is the branded model
        // name.
        if (caso.modelo) {
            EXPECT_FALSE(janela().LB_PrinterID->isHidden());
            EXPECT_EQ(janela().LB_PrinterID->text(), caso.modelo);
        } else {
            EXPECT_TRUE(janela().LB_PrinterID->isHidden());
        }
    }
}

// When the library's last error is the permission-denied text, the USB box appends it after a
// blank line. The connection-refused text is not appended, and the plain box is shown.
TEST_F(PrincipalTest, APortTheUserMayNotOpenSaysWhatToDo)
{
    criar();
    m_lib.script("IniciaPorta", {0, 0});
    m_lib.m_lastError = QStringLiteral("Permission denied opening /dev/usb/lp0: add your user to group lp "
                                       "(or install the udev rule 60-varnholt-printers.rules) and log in again");
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_EQ(m_host.boxTexts(), QStringList{"USB Initialization Port Error.\nTurn printer ON or reset it. Then try "
                                             "it again\n\n" + m_lib.m_lastError});
    // Other failures keep the plain box.
    criar();
    m_lib.script("IniciaPorta", {0, 0});
    m_lib.m_lastError = QStringLiteral("Connection refused");
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_EQ(m_host.boxTexts(),
              QStringList{"USB Initialization Port Error.\nTurn printer ON or reset it. Then try it again\n"});
}

TEST_F(PrincipalTest, VirtualPortNameGoesIntoTheSerialBox)
{
    criar();
    // Both port lists hold the same two names in opposite orders, and COM9 ends up in the serial
    // box both times. The virtual port also sets serialVirtual and makes modeloImpressora 6, while
    // the product code stays at the default.
    m_lib.script("FoundSerialVirtual", {1, 1});
    m_lib.scriptReply("FoundSerialVirtual0", "COM9\r\nCOM11\r\n");
    m_lib.scriptReply("FoundSerialVirtual0", "COM11\r\nCOM9\r\n");
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_EQ(janela().frmConfiguracao1->cmbPorta->currentText(), "COM9");
    EXPECT_TRUE(m_session->serialVirtual);
    EXPECT_EQ(m_session->modeloImpressora, 6);
}

TEST_F(PrincipalTest, InvalidAddressFocusesTheFirstBox)
{
    criar();
    // Activating the window is needed for QApplication::focusWidget to report the focus that the
    // handler moves.
    janela().activateWindow();
    QApplication::setActiveWindow(&janela());
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->rdbEthernet->click();
    // A leading zero in the third part makes the address invalid, yet focus goes to the first box.
    // No detection call follows, and the port stays closed.
    c->EdtIPConf3->setText("01");
    c->btoEthernet->click();
    EXPECT_EQ(QApplication::focusWidget(), c->EdtIPConf1);
    EXPECT_EQ(m_host.boxes.size(), 1);
    EXPECT_FALSE(m_session->portaAberta);
    EXPECT_EQ(m_lib.count("SetPaperWidth"), 0);
    EXPECT_EQ(m_lib.count("GetProductCode"), 0);
}

TEST_F(PrincipalTest, SerialApplyWithEachFlowControl)
{
    // Maps each flow-control text to the code passed to ConfigFlowControl; for example "DTR/DSR"
    // gives 2.
    struct Caso { const char *texto; int codigo; };
    for (const Caso f : {Caso{"CTS/RTS", 1}, Caso{"DTR/DSR", 2}, Caso{"XON/XOFF", 3}, Caso{"None", 0}}) {
        SCOPED_TRACE(f.texto);
        criar();
        TfrmConfiguracao *c = janela().frmConfiguracao1;
        c->rdbSerial->click();
        EXPECT_EQ(c->painelNaFrente(), c->PanelSerial);
        c->cmbFlowControl->setCurrentText(f.texto);
        c->cmbTaxaTransmissao->setCurrentText("9600");
        c->cmbPorta->setEditText("COM2");
        // The port list places COM2 at index 1, and after the apply COM2 is selected at that
        // index.
        m_lib.script("FoundSerialVirtual", {1});
        m_lib.scriptReply("FoundSerialVirtual1", "COM1\r\nCOM2\r\n");
        c->btoAplicarSerial->click();
        // The chosen code is set twice: before IniciaPorta, and again after the command-set query,
        // which runs with flow control 0.
        const QString fc = QString("ConfigFlowControl(%1)").arg(f.codigo);
        EXPECT_EQ(sequencia(), (QStringList{"FechaPorta()", "FoundSerialVirtual(1)", "ConfiguraModeloImpressora(5)",
                                            "ConfiguraTaxaSerial(9600)", fc, "IniciaPorta(COM2)",
                                            "SetPaperWidth(76)", "ConfigFlowControl(0)", "ComandoTX 1D F9 43 00",
                                            "ComandoRX(1)", fc, "GetProductCode(10)", "ComandoTX 1D F9 41 00",
                                            "ComandoRX(1)", "ConfiguraModeloImpressora(5)"}));
        EXPECT_TRUE(m_host.boxes.isEmpty());
        // The cursor record starts with busy on and ends with it off; only the two ends are
        // checked.
        EXPECT_EQ(m_host.cursor.first(), true);
        EXPECT_EQ(m_host.cursor.last(), false);
        EXPECT_EQ(c->cmbPorta->currentIndex(), 1);
    }
}

TEST_F(PrincipalTest, NativeModeFlagFollowsTheCommandSetReply)
{
    struct Caso { QByteArray resposta; bool nativo; };
    // A single zero byte means native mode, and a 0x01 byte means ESC/POS. An empty reply skips
    // scripting and gets the library's default, which also counts as ESC/POS.
    for (const Caso &r : {Caso{QByteArray(1, '\0'), true}, Caso{"\x01", false}, Caso{{}, false}}) {
        criar();
        if (!r.resposta.isEmpty())
            m_lib.scriptReply("ComandoRX", r.resposta);
        janela().frmConfiguracao1->btoAplicarUSB->click();
        EXPECT_EQ(m_session->modoNativo.isNative(), r.nativo) << r.resposta.toHex().toStdString();
    }
    // A failed send reads nothing and counts as ESC/POS.
    criar();
    // Native mode is set by hand first, so the failed send must actively clear it.
    m_session->modoNativo.set(true);
    // Only the first ComandoTX fails, because the script queues one value. The kanji query's send
    // that follows succeeds.
    m_lib.script("ComandoTX", {0});
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_FALSE(m_session->modoNativo.isNative());
    // The only read is the kanji support query's, after its own send.
    EXPECT_EQ(m_lib.count("ComandoRX"), 1);
    // m_host.waits records the delays requested through the host during this connect, in order.
    EXPECT_EQ(m_host.waits, (QList<int>{10, 100}));
}

// ----- model detection -----

TEST_F(PrincipalTest, ProductCodeSelectsTheModel)
{
    struct Caso { QByteArray codigo; bool rx7300; };
    // Case does not matter, but the text must be exactly "RX-7300 TH": "RX-7300 TX" and an empty
    // reply, which falls back to the default code, select the other model.
    const Caso casos[] = {{"RX-7300 TH", true}, {"rx-7300 th", true}, {"Rx-7300 tH", true},
                          {"RX-7100 TH", false}, {"RX-7300 TX", false}, {"", false}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.codigo.toStdString());
        criar();
        if (!caso.codigo.isEmpty())
            m_lib.scriptReply("GetProductCode", caso.codigo);
        janela().frmConfiguracao1->btoAplicarUSB->click();
        TformPrincipal &w = janela();
        TfrmConfiguracao *c = w.frmConfiguracao1;
        EXPECT_EQ(w.LB_PrinterID->text(), caso.rx7300 ? "RX7300" : "RX5500");
        EXPECT_EQ(m_session->modeloImpressora, caso.rx7300 ? 6 : 5);
        // For the model the code selects, the drawer group gives way to the PN_Drawer panel, the
        // log print button is hidden and the config print button moves from x 25 to 105.
        EXPECT_EQ(ctl<QGroupBox>("gpbGaveta")->isHidden(), caso.rx7300);
        EXPECT_EQ(ctl<QWidget>("PN_Drawer")->isHidden(), !caso.rx7300);
        EXPECT_EQ(ctl<QPushButton>("btoImprimirLog")->isHidden(), caso.rx7300);
        EXPECT_EQ(ctl<QPushButton>("btoImprimirConfig")->x(), caso.rx7300 ? 105 : 25);
        // The model radios follow the detected model. After this model they are both disabled;
        // after the other they are both enabled.
        EXPECT_EQ(c->RD_OP_RX7300->isChecked(), caso.rx7300);
        EXPECT_EQ(c->RD_OP_RX7100->isChecked(), !caso.rx7300);
        EXPECT_EQ(c->RD_OP_RX7300->isEnabled(), !caso.rx7300);
        EXPECT_EQ(c->RD_OP_RX7100->isEnabled(), !caso.rx7300);
        // The detected model allows 7 paper widths; the other model allows 10. The Zigbee radio is
        // disabled in both cases.
        EXPECT_EQ(c->cmbLargura->count(), caso.rx7300 ? 7 : 10);
        EXPECT_FALSE(c->rdbZigbee->isEnabled());
        // The after-connect setup tells the library the model.
        const QStringList s = sequencia();
        // After GetProductCode(10) come the kanji query's ComandoTX and ComandoRX, so the model
        // call is three places on. In kDeteccao71 GetProductCode is at index 5 and
        // ConfiguraModeloImpressora(5) is at index 8.
        const qsizetype depois = s.indexOf("GetProductCode(10)") + 3; // after the kanji query
        ASSERT_GT(depois, 0);
        EXPECT_EQ(s.value(depois), caso.rx7300 ? "ConfiguraModeloImpressora(6)" : "ConfiguraModeloImpressora(5)");
    }
}

TEST_F(PrincipalTest, ModelLabelWithoutBranding)
{
    // Without branding files the model label shows the product code as read, and the default reply
    // is "RX-7100 TH".
    removerArquivos();
    criar(false);
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_EQ(janela().LB_PrinterID->text(), "RX-7100 TH");
}

TEST_F(PrincipalTest, PaperWidthListKeepsItsPosition)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    // The default product code gives the 10-entry width list.
    c->btoAplicarUSB->click(); // RX7100 family: 10 widths
    ASSERT_EQ(c->cmbLargura->count(), 10);
    EXPECT_EQ(c->cmbLargura->itemText(0), "58 / 48");
    EXPECT_EQ(c->cmbLargura->itemText(6), "82.5 / 80");
    EXPECT_EQ(c->cmbLargura->itemText(9), "82.5 / 64");

    struct Caso { int antes; int depois7300; };
    // antes is the index chosen in the 10-entry list, and depois7300 is the index after switching
    // to the 7-entry list. Indices up to 6 are kept, 7 and 9 fall off the shorter list and become
    // -1, and -1 stays -1.
    for (const Caso caso : {Caso{3, 3}, Caso{6, 6}, Caso{7, -1}, Caso{9, -1}, Caso{-1, -1}}) {
        c->cmbLargura->setCurrentIndex(caso.antes);
        m_lib.scriptReply("GetProductCode", "RX-7300 TH");
        c->btoAplicarUSB->click();
        ASSERT_EQ(c->cmbLargura->count(), 7);
        EXPECT_EQ(c->cmbLargura->currentIndex(), caso.depois7300) << caso.antes;
        // The reply scripted above is used up, so this apply reads the default code and restores
        // the 10-entry list for the next case.
        c->btoAplicarUSB->click(); // back to the RX7100 family
        ASSERT_EQ(c->cmbLargura->count(), 10);
    }
}

// ----- interface page handlers -----

TEST_F(PrincipalTest, PortNameCheck)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    struct Caso { const char *digitado; const char *depois; bool aceito; };
    // Names are upper-cased and leading zeros are dropped: "com7" becomes "COM7" and "COM03"
    // becomes "COM3". A name without "COM" followed by digits stays as typed and gets one plain
    // box.
    const Caso casos[] = {{"com7", "COM7", true}, {"COM03", "COM3", true}, {"COM12", "COM12", true},
                          {"COMX", "COMX", false}, {"LPT1", "LPT1", false}, {"COM", "COM", false},
                          {"", "", false}};
    for (const Caso &caso : casos) {
        // Both the serial and the Zigbee port lists use the same rule, and m_host is cleared
        // before each list so each expects its own single box.
        for (QComboBox *lista : {c->cmbPorta, c->cbZigbeePort}) {
            m_host.clear();
            lista->setEditText(caso.digitado);
            if (lista == c->cmbPorta)
                c->cmbPortaExit();
            else
                c->cbZigbeePortExit();
            EXPECT_EQ(lista->currentText(), caso.depois) << caso.digitado;
            if (caso.aceito) {
                EXPECT_TRUE(m_host.boxes.isEmpty()) << caso.digitado;
            } else {
                ASSERT_EQ(m_host.boxes.size(), 1) << caso.digitado;
                EXPECT_EQ(m_host.boxes[0].type, Host::Plain);
                EXPECT_EQ(m_host.boxes[0].text,
                          "The name of the port is invalid because it isn't in \"COMxxx\" format\r\n"
                          "Please, correct the name of the port");
            }
        }
    }
}

TEST_F(PrincipalTest, PortNameCheckRunsOnLeavingTheList)
{
    criar();
    QApplication::setActiveWindow(&janela());
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->rdbSerial->click();
    // processEvents delivers the focus changes, and the check runs when focus leaves the list, not
    // while typing.
    c->cmbPorta->setFocus(Qt::TabFocusReason);
    c->cmbPorta->setEditText("com04");
    QApplication::processEvents();
    EXPECT_TRUE(m_host.boxes.isEmpty()); // still inside the list
    c->cmbTaxaTransmissao->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(c->cmbPorta->currentText(), "COM4");
    EXPECT_TRUE(m_host.boxes.isEmpty());

    c->cmbPorta->setFocus(Qt::TabFocusReason);
    c->cmbPorta->setEditText("USB1");
    // After an invalid name focus returns to the list. It may land on the combo's inner line edit,
    // so an ancestor match is accepted.
    c->cmbTaxaTransmissao->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(m_host.boxes.size(), 1);
    QWidget *foco = QApplication::focusWidget();
    EXPECT_TRUE(foco == c->cmbPorta || c->cmbPorta->isAncestorOf(foco));
}

TEST_F(PrincipalTest, PortListRefresh)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;

    // A listed name is selected, silently.
    m_lib.script("FoundSerialVirtual", {1});
    m_lib.scriptReply("FoundSerialVirtual1", "COM1\r\nCOM3\r\n");
    c->cmbPorta->setEditText("COM3");
    // Refresh asks for the port list and selects the typed name if it is listed: COM3 is the
    // second entry, at index 1.
    c->BT_Refresh->click();
    EXPECT_EQ(m_lib.calls.last().toString(), "FoundSerialVirtual(1)");
    EXPECT_EQ(c->cmbPorta->count(), 2);
    EXPECT_EQ(c->cmbPorta->currentIndex(), 1);
    EXPECT_TRUE(m_host.boxes.isEmpty());
    EXPECT_EQ(m_host.cursor, (QList<bool>{true, false}));

    // An unknown name stays as typed and is reported.
    m_lib.script("FoundSerialVirtual", {1});
    m_lib.scriptReply("FoundSerialVirtual1", "COM1\r\nCOM3\r\n");
    // A name not in the list stays as typed, with no selection, and its "not found" box is shown.
    c->cmbPorta->setEditText("COM9");
    c->BT_Refresh->click();
    EXPECT_EQ(c->cmbPorta->currentText(), "COM9");
    EXPECT_EQ(c->cmbPorta->currentIndex(), -1);
    EXPECT_EQ(m_host.boxTexts(), QStringList{"The port COM9 it was not found!\r\nPlease, select another port."});

    // No ports known: the list is empty and the name kept.
    m_host.clear();
    // A return of 0 empties the list and keeps the typed name. The test then expects one box,
    // which names the missing port.
    m_lib.script("FoundSerialVirtual", {0});
    c->BT_Refresh->click();
    EXPECT_EQ(c->cmbPorta->count(), 0);
    EXPECT_EQ(c->cmbPorta->currentText(), "COM9");
    EXPECT_EQ(m_host.boxes.size(), 1);

    // "COM" alone selects nothing and says nothing.
    m_host.clear();
    m_lib.script("FoundSerialVirtual", {1});
    m_lib.scriptReply("FoundSerialVirtual1", "COM1\r\n");
    // "COM" alone matches no entry, and for this text no box is shown.
    c->cmbPorta->setEditText("COM");
    c->BT_Refresh->click();
    EXPECT_EQ(c->cmbPorta->currentIndex(), -1);
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

TEST_F(PrincipalTest, StartUpPortListIsSilent)
{
    // Scripted before the window exists so the start-up port list is read from it. The first entry
    // is selected, stored as portaInicial, and no box is shown.
    m_lib.script("FoundSerialVirtual", {1});
    m_lib.scriptReply("FoundSerialVirtual1", "COM4\r\nCOM5\r\n");
    criarSemLimpar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    EXPECT_EQ(c->cmbPorta->count(), 2);
    EXPECT_EQ(c->cmbPorta->currentText(), "COM4");
    EXPECT_EQ(janela().portaInicial, "COM4");
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

TEST_F(PrincipalTest, RadiosBringTheirPanels)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    // Clicking a visible radio brings its panel to the front; the wireless radio brings the
    // Ethernet panel.
    const std::pair<QRadioButton *, QWidget *> casos[] = {
        {c->rdbSerial, c->PanelSerial}, {c->rdbEthernet, c->PanelEthernet}, {c->rdbWireless, c->PanelEthernet},
        {c->rdbUsb, c->PanelUsb}};
    for (const auto &[radio, painel] : casos) {
        radio->click();
        EXPECT_EQ(c->painelNaFrente(), painel) << radio->objectName().toStdString();
    }
    // The parallel and Zigbee radios are hidden by branding, so their handlers are called
    // directly. Called directly, the wireless handler brings its own panel instead of the Ethernet
    // one.
    c->rdbParalelaClick();
    EXPECT_EQ(c->painelNaFrente(), c->PanelParalela);
    c->rdbZigbeeClick();
    EXPECT_EQ(c->painelNaFrente(), c->PanelZigbee);
    c->rdbWirelessClick();
    EXPECT_EQ(c->painelNaFrente(), c->PanelWireless);
}

TEST_F(PrincipalTest, SearchOpensTheDialogOfTheChoice)
{
    criar();
    QDialog comFio, semFio;
    comFio.setObjectName("FormIP");
    semFio.setObjectName("FormIPWLess");
    // ligarDialogos installs these two empty dialogs as the ones the search buttons open, so the
    // test can tell them apart by object name.
    janela().ligarDialogos(&comFio, &semFio);
    TfrmConfiguracao *c = janela().frmConfiguracao1;

    // click blocks in the modal dialog's event loop. The zero-delay timer fires inside that loop,
    // records the modal dialog's name and rejects it so click returns. If no dialog opens, the
    // name stays empty.
    auto aberto = [&](QAbstractButton *botao) {
        QString nome;
        QTimer::singleShot(0, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) {
                nome = m->objectName();
                static_cast<QDialog *>(m)->reject();
            }
        });
        botao->click();
        return nome;
    };
    c->rdbEthernet->click();
    EXPECT_EQ(aberto(c->btoProcurar), "FormIP");
    c->rdbWireless->click();
    EXPECT_EQ(aberto(c->btoProcurar), "FormIPWLess");
    EXPECT_EQ(aberto(c->RbConfig), "FormIPWLess");
}

TEST_F(PrincipalTest, ParallelApplyAndSpp)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    auto *memo = ctl<QPlainTextEdit>("Memo1");
    auto *log = ctl<QPushButton>("btoImprimirLog");
    c->rdbParalela->setChecked(true);

    // Ticking SPP calls ForceUnidirectional(1) at once, before any apply.
    c->cbSPP->click();
    EXPECT_EQ(sequencia(), QStringList{"ForceUnidirectional(1)"});
    limpar();
    m_lib.script("GetParallelMode", {1});
    c->btoAplicarParalela->click();
    EXPECT_TRUE(m_lib.names().contains("ForceUnidirectional"));
    // The apply repeats ForceUnidirectional(1) as its third call, right after FechaPorta and
    // ConfiguraModeloImpressora(5).
    EXPECT_EQ(m_lib.calls[2].toString(), "ForceUnidirectional(1)");
    // With SPP ticked and mode 1 reported, the firmware controls, the status memo and the log
    // print button are disabled and the mode label reads "EPP".
    for (QWidget *w : {static_cast<QWidget *>(c->btoFirmware), static_cast<QWidget *>(c->btoAtualizarFirm),
                       static_cast<QWidget *>(c->GroupFirmware), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(log)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(c->lMode->text(), "EPP");
    EXPECT_FALSE(c->lMode->isHidden());
    EXPECT_TRUE(ctl<QLabel>("lblGuilhotinaOkErro")->isHidden());

    // Unticking SPP and reporting mode 2 re-enables those widgets and shows "Nibble".
    c->cbSPP->click();
    m_lib.script("GetParallelMode", {2});
    c->btoAplicarParalela->click();
    for (QWidget *w : {static_cast<QWidget *>(c->btoFirmware), static_cast<QWidget *>(c->btoAtualizarFirm),
                       static_cast<QWidget *>(c->GroupFirmware), static_cast<QWidget *>(memo),
                       static_cast<QWidget *>(log)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(c->lMode->text(), "Nibble");

    // Mode 0 hides the mode label but leaves its previous text.
    m_lib.script("GetParallelMode", {0});
    c->btoAplicarParalela->click();
    EXPECT_TRUE(c->lMode->isHidden());
    EXPECT_EQ(c->lMode->text(), "Nibble");
}

TEST_F(PrincipalTest, MacKeyFilter)
{
    // Accepts hex digits in either case, plus backspace and escape so editing keys still work.
    // Letters past F and separators are refused.
    for (const char *aceita : {"0", "9", "A", "F", "a", "f", "\b", "\x1b"})
        EXPECT_TRUE(TfrmConfiguracao::teclaMacAceita(QString::fromLatin1(aceita))) << aceita;
    for (const char *recusada : {"G", "g", "z", " ", ":", "-", "."})
        EXPECT_FALSE(TfrmConfiguracao::teclaMacAceita(QString::fromLatin1(recusada))) << recusada;
    criar();
    QLineEdit *mac = janela().frmConfiguracao1->eZigbeeMac1;
    mac->setText("A1");
    // Each MAC box holds one byte as two hex digits.
    EXPECT_EQ(mac->maxLength(), 2);
}

TEST_F(PrincipalTest, ApplyHidesTheIndicator)
{
    criar();
    // Shows the indicator by hand, so that the apply is what hides it again.
    janela().mostrarIndicador(true);
    EXPECT_FALSE(janela().Label1->isHidden());
    EXPECT_FALSE(janela().Image1->isHidden());
    janela().frmConfiguracao1->btoAplicarUSB->click();
    EXPECT_TRUE(janela().Label1->isHidden());
    EXPECT_TRUE(janela().Image1->isHidden());
}

// ----- page switching -----

TEST_F(PrincipalTest, TabsBringTheirPages)
{
    criar();
    // Connects first because the tabs are disabled until then. The kanji tab stays disabled and is
    // left out of the list.
    janela().frmConfiguracao1->btoAplicarUSB->click();
    const std::pair<const char *, const char *> abas[] = {
        {"btoTabImpressao", "frmImpressao1"}, {"btoBitmap", "frmBitmap1"},
        {"btoTabCodigoBarra", "frmCodigoBarras1"}, {"btoTabInfo", "frmInfo1"},
        {"btoTabOutros", "frmOutros1"}, {"btoTabConfiguracao", "frmConfiguracao1"}};
    for (const auto &[aba, pagina] : abas) {
        ctl<QPushButton>(aba)->click();
        EXPECT_EQ(janela().paginaNaFrente(), ctl<QWidget>(pagina)) << aba;
        // Only the tab just clicked gets the white font; every other tab, including the disabled
        // kanji one, is reset to black.
        for (const QString &n : kAbas)
            EXPECT_EQ(ctl<GradientButton>(n)->look().font, QColor(n == aba ? Qt::white : Qt::black))
                << aba << " " << n.toStdString();
    }
}

TEST_F(PrincipalTest, TextTabEnablesPrintOnlyWithText)
{
    criar();
    janela().frmConfiguracao1->btoAplicarUSB->click();
    auto *memo = ctl<QPlainTextEdit>("memTexto");
    auto *imprimir = ctl<QPushButton>("btoImprimirTexto");
    janela().btoTabImpressao->click();
    // The print button is disabled while the memo is empty; the check after typing is made on a
    // fresh show of the tab.
    EXPECT_FALSE(imprimir->isEnabled());
    memo->setPlainText("linha");
    janela().btoTabConfiguracao->click();
    janela().btoTabImpressao->click();
    EXPECT_TRUE(imprimir->isEnabled());
    // Fixed positions of the print-type group and the formatted check box on the text page.
    EXPECT_EQ(ctl<QWidget>("gpbTipoImpressao")->y(), 57);
    EXPECT_EQ(ctl<QWidget>("chkFormatado")->y(), 36);
}

TEST_F(PrincipalTest, StatusTabClearsTheLogAndFollowsTheInterface)
{
    criar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->btoAplicarUSB->click();
    auto *memo = ctl<QPlainTextEdit>("Memo1");
    memo->setPlainText("old log");
    // Bringing up the status tab empties its log memo, and the cursor record ends with busy off.
    janela().btoTabInfo->click();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(ctl<QPushButton>("btoImprimirLog")->isEnabled());
    EXPECT_EQ(m_host.cursor.last(), false);

    // With the parallel radio checked, bringing up the tab again disables the log print button.
    c->rdbParalela->setChecked(true);
    janela().btoTabInfo->click();
    EXPECT_FALSE(ctl<QPushButton>("btoImprimirLog")->isEnabled());
}

TEST_F(PrincipalTest, ForwardingHandlersShowTheHourglassWhereMarked)
{
    criar();
    janela().frmConfiguracao1->btoAplicarUSB->click();
    struct Caso { const char *botao; bool ampulheta; };
    // Buttons marked true record the busy cursor on, then off; the kanji and firmware buttons
    // record no cursor change at all.
    const Caso casos[] = {{"btoFeed", true},          {"btoImprimirBarra", true}, {"btoAplicarImpressao", true},
                          {"btoAplicarAjusteCorte", true}, {"btoImprimirConfig", true},
                          // The buzzer is forwarded plainly; the page shows its own hourglass.
                          {"BT_OpenDrawer1", true},   {"btoBuzzerAplicar", true}, {"btoSetKanji", false},
                          {"btoFirmware", false}};
    for (const Caso &caso : casos) {
        // Buttons are found by object name anywhere under the window, and the first match is
        // clicked.
        const auto botoes = janela().findChildren<QPushButton *>(caso.botao);
        ASSERT_FALSE(botoes.isEmpty()) << caso.botao;
        m_host.clear();
        botoes.first()->click();
        const QList<bool> esperado = caso.ampulheta ? QList<bool>{true, false} : QList<bool>{};
        EXPECT_EQ(m_host.cursor, esperado) << caso.botao;
    }
}

// ----- close -----

TEST_F(PrincipalTest, CloseRepairsThePortNameAndClosesThePort)
{
    // The start-up list makes COM2 the initial port.
    m_lib.script("FoundSerialVirtual", {1});
    m_lib.scriptReply("FoundSerialVirtual1", "COM2\r\n");
    criarSemLimpar();
    limpar();
    TfrmConfiguracao *c = janela().frmConfiguracao1;
    // The invalid name is replaced by the initial port on close. FechaPorta returning 0 gives the
    // "Error on close port" box.
    c->cmbPorta->setEditText("serial");
    m_lib.script("FechaPorta", {0});
    janela().close();
    EXPECT_EQ(c->cmbPorta->currentText(), "COM2");
    EXPECT_EQ(sequencia(), QStringList{"FechaPorta()"});
    ASSERT_EQ(m_host.boxes.size(), 1);
    EXPECT_EQ(m_host.boxes[0].text, "Error on close port");
    EXPECT_EQ(m_host.boxes[0].caption, "Error");

    criar();
    // A name that already has the COM-and-digits form is kept exactly as typed, lower case
    // included, and the default close succeeds without a box.
    janela().frmConfiguracao1->cmbPorta->setEditText("com5");
    janela().close();
    EXPECT_EQ(janela().frmConfiguracao1->cmbPorta->currentText(), "com5");
    EXPECT_TRUE(m_host.boxes.isEmpty());
}

} // namespace
