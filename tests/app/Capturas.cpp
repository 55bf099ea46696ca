// Not a test: renders the main window to PNG files for looking at the layout, at first show
// and connected (configuration, status, additional-commands and text pages, the text page
// also after printing), with the design captions and with the English keys of the main
// window and the configuration page.
//   app_screenshots <output folder>
#include "LanguageTable.h"
#include "core/Monitor.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"
#include "core/Session.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "app/TformPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Captions of the main window's page buttons and the configuration page by their English keys.
void legendasEmIngles(TformPrincipal &w)
{
    // Object name and English caption pairs. A button caption spells "&&" because Qt reads a
    // single "&" as a mnemonic marker, so the button shows one ampersand.
    const std::pair<const char *, const char *> textos[] = {
        {"btoTabImpressao", "Printing"}, {"btoBitmap", "Bitmap && Logo"}, {"btoTabCodigoBarra", "Barcode"},
        {"btoTabConfiguracao", "Configuration"}, {"btoTabInfo", "Status"},
        {"btoTabOutros", "Additional commands"}, {"btoKanji", "Kanji"},
        {"gpbAmbientacao", "Communication"}, {"rdbParalela", "Parallel"}, {"lblPorta", "Port"},
        {"lblTaxaTransmissao", "Baudrate"}, {"lblPortaParalela", "Port"}, {"lZigbeePort", "Port"},
        {"lZigbeeRate", "Baudrate"}, {"btoProcurar", "Search"}, {"GroupPrinting", "Printing (Only Esc/vexa)"},
        {"lblQualidade", "Intensity"}, {"lblLargura", "Width"}, {"lblPrioridade", "Priority"},
        {"gbPartialCutAdjust", "Partial Cut Adjust"}, {"lblTemporizacao", "Timing"},
        {"GroupFirmware", "Firmware update"}, {"btoFirmware", "Load"}, {"btoAtualizarFirm", "Update"},
        {"lblFirmware", "No firmware selected"}, {"GroupAplicativo", "Software"}, {"lblLanguage", "Language"},
        {"RbLinguaAplicar", "Apply"}, {"btoAplicarUSB", "Apply"}, {"btoAplicarSerial", "Apply"},
        {"btoAplicarParalela", "Apply"}, {"btoEthernet", "Apply"}, {"btZigbeeApply", "Apply"},
        {"RbApplyWireless", "Apply"}, {"btoAplicarImpressao", "Apply"}, {"btoAplicarAjusteCorte", "Apply"},
        {"BT_Refresh", "Refresh"},
    };
    // Each name is looked up among all descendants of the window. A name with no match gives null,
    // and casting null gives null, so that entry is skipped without error. Buttons are tried
    // first, then group boxes (which take a title), then labels, and any other type is left
    // unchanged.
    for (const auto &[nome, texto] : textos) {
        QObject *o = w.findChild<QObject *>(nome);
        if (auto *b = qobject_cast<QAbstractButton *>(o))
            b->setText(texto);
        else if (auto *g = qobject_cast<QGroupBox *>(o))
            g->setTitle(texto);
        else if (auto *l = qobject_cast<QLabel *>(o))
            l->setText(texto);
    }
    // Only the shown text of each index is replaced and the items stay in place, so the current
    // selection of both lists is kept. The five quality captions match the five items the design
    // test expects of this list.
    TfrmConfiguracao *c = w.frmConfiguracao1;
    const QStringList qualidade = {"Low", "Medium", "Normal", "High", "Highest"};
    for (int i = 0; i < qualidade.size(); ++i)
        c->cmbQualidade->setItemText(i, qualidade[i]);
    c->cmbPrioridade->setItemText(0, "Speed");
    c->cmbPrioridade->setItemText(1, "Quality");
}

void salvar(QWidget &w, const QString &arquivo)
{
    // The widget renders into a pixmap as it is now, and the file format follows the ".png"
    // suffix. A failed write is only reported, and the run goes on to the next capture.
    QPixmap p = w.grab();
    if (!p.save(arquivo))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets captures run without a display, and a platform the caller has
    // already chosen is kept. This must come before QApplication is built, because the platform is
    // picked during construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varnholt Printers");
    // The folder is made absolute here, before the working directory changes below, so a relative
    // argument still refers to where the program was started.
    const QString saida = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(saida);

    // The temporary folder and its copies are removed when "pasta" is destroyed at the end of
    // main.
    QTemporaryDir pasta;
    for (const char *a : {"varnholtrx5500.jpg", "varnholt.ico"})
        QFile::copy(QStringLiteral(VARNHOLT_ASSETS_DIR "/") + a, pasta.filePath(a));
    for (const char *l : {"en.vh", "ptbr.vh", "es.vh"})
        QFile::copy(QStringLiteral(VARNHOLT_LANG_DIR "/") + l, pasta.filePath(l));
    // From here on, relative file names resolve inside the temporary folder that holds the copies.
    QDir::setCurrent(pasta.path());

    // There are two passes: the design captions with no suffix, then English with "-en". Each pass
    // builds its own library, host, session and window, so nothing carries over. They are
    // destroyed in reverse order, the window before the session it was given.
    for (const bool ingles : {false, true}) {
        const QString sufixo = ingles ? QStringLiteral("-en") : QString();
        RecordingPrinterLibrary lib;
        lib.setDefault("FoundSerialVirtual", 0);
        RecordingHost host;
        Session session(lib, host, PrinterThread::Mode::Inline);
        TformPrincipal w(session);
        w.show();
        if (ingles)
            legendasEmIngles(w);
        // Pending layout and paint events run before the grab, so the image shows the window as
        // set up.
        QApplication::processEvents();
        salvar(w, saida + "/first-show" + sufixo + ".png");

        // The replies are scripted before the click that connects, so they are already queued when
        // the connect asks for them.
        lib.scriptReply("GetProductCode", "RX-7300 TH");
        lib.scriptReply("ComandoRX", QByteArray(1, '\0'));
        w.frmConfiguracao1->cmbLargura->setCurrentIndex(3);
        w.frmConfiguracao1->btoAplicarUSB->click();
        // The same index is set again after the connect, so the capture shows that item whatever
        // the connect did to the list.
        w.frmConfiguracao1->cmbLargura->setCurrentIndex(3);
        w.frmConfiguracao1->rdbSerial->click();
        QApplication::processEvents();
        salvar(w, saida + "/configuration-connected" + sufixo + ".png");
        // Each interface panel of the communication group.
        TfrmConfiguracao *c = w.frmConfiguracao1;
        // Each panel's slot is called directly rather than through its radio button, and only the
        // communication group is grabbed.
        const std::pair<const char *, void (TfrmConfiguracao::*)()> paineis[] = {
            {"usb", &TfrmConfiguracao::rdbUsbClick}, {"serial", &TfrmConfiguracao::rdbSerialClick},
            {"parallel", &TfrmConfiguracao::rdbParalelaClick}, {"ethernet", &TfrmConfiguracao::rdbEthernetClick},
            {"zigbee", &TfrmConfiguracao::rdbZigbeeClick}, {"wireless", &TfrmConfiguracao::rdbWirelessClick}};
        for (const auto &[nome, clique] : paineis) {
            (c->*clique)();
            QApplication::processEvents();
            salvar(*c->gpbAmbientacao, saida + "/panel-" + nome + sufixo + ".png");
        }
        // The serial panel is left in front again, as it was before the loop.
        c->rdbSerialClick();
        // The English pass ends here, so the later pages are captured with the design captions
        // only.
        if (ingles)
            continue;
        // Monitoring a printer whose cover is open (and paper near its end).
        lib.script("LeituraStatusEstendido", {1});
        lib.scriptReply("LeituraStatusEstendido", QByteArray("\x12\x02\x00\x03", 4));
        w.btoTabInfo->click();
        // One status reading is run by hand, and the thread is suspended so that no later reading
        // changes the page before the grab. It is resumed afterwards.
        w.ThreadStatus2->step();
        w.ThreadStatus2->suspend();
        QApplication::processEvents();
        salvar(w, saida + "/status-page.png");
        w.ThreadStatus2->resume();
        w.btoTabOutros->click();
        QApplication::processEvents();
        salvar(w, saida + "/additional-commands-page.png");
        w.btoTabImpressao->click();
        QApplication::processEvents();
        salvar(w, saida + "/printing-page.png");
        // The text page after a formatted two-line text went to the printer.
        TfrmImpressao *t = w.frmImpressao1;
        t->memTexto->setPlainText(QString::fromUtf8("Varnholt RX7300\nTeste de impressão: ação, côté"));
        t->chkFormatacaoNegrito->setChecked(true);
        t->chkFormatacaoSublinhado->setChecked(true);
        t->btoImprimirTexto->click();
        QApplication::processEvents();
        salvar(w, saida + "/printing-page-printed.png");
        // The barcode page after the operator chose ISBN.
        w.btoTabCodigoBarra->click();
        // setCurrentIndex alone does not emit activated, and the window only writes the sample on
        // the operator's choice, so the signal is emitted by hand.
        w.frmCodigoBarras1->ComboBox1->setCurrentIndex(10);
        emit w.frmCodigoBarras1->ComboBox1->activated(10);
        QApplication::processEvents();
        salvar(w, saida + "/barcode-page.png");
    }
    // Always returns 0, and failed writes show only on stderr.
    return 0;
}
