// Not a test: renders the additional-commands page (drawer monitoring on, an open drawer
// read) and the kanji page of a connected kanji printer in ESC/POS mode to PNG files.
//   app_peripheral_screenshots <output folder>
#include "LanguageTable.h"
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"
#include "app/TformPrincipal.h"
#include "core/Monitor.h"
#include "core/Session.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmOutros.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void salvar(QWidget &w, const QString &arquivo)
{
    // Grabs and saves in one step, and reports success or failure without stopping the run.
    if (!w.grab().save(arquivo))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arquivo));
    else
        std::printf("%s\n", qPrintable(arquivo));
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller has chosen a platform, and set before QApplication is
    // constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Varnholt Printers");
    const QString saida = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(saida);

    QTemporaryDir pasta;
    for (const char *a : {"varnholtrx5500.jpg", "varnholt.ico"})
        QFile::copy(QStringLiteral(VARNHOLT_ASSETS_DIR "/") + a, pasta.filePath(a));
    QDir::setCurrent(pasta.path());

    // A single window is used, with no language pass.
    RecordingPrinterLibrary lib;
    lib.setDefault("FoundSerialVirtual", 0);
    RecordingHost host;
    Session session(lib, host, PrinterThread::Mode::Inline);
    TformPrincipal w(session);
    w.show();

    // A kanji RX7300 in ESC/POS mode: the command-set query answers 01, kanji support "E".
    lib.scriptReply("GetProductCode", "RX-7300 TH");
    lib.scriptReply("ComandoRX", QByteArray(1, '\x01'));
    // Two replies to the same call are used in the order they were scripted.
    lib.scriptReply("ComandoRX", QByteArray("E"));
    w.frmConfiguracao1->btoAplicarUSB->click();
    // The kanji flag and button are set directly after the connect, so the kanji page can be
    // opened whatever the connect derived.
    w.frmConfiguracao1->kanjiSuportado = true;
    w.btoKanji->setEnabled(true);

    // A further 01 reply is queued before each page switch below.
    lib.scriptReply("ComandoRX", QByteArray(1, '\x01'));
    w.btoTabOutros->click();
    TfrmOutros *o = w.frmOutros1;
    o->OP_StEnable->click();
    lib.script("Le_Status_Gaveta", {1});
    // One drawer reading runs with the scripted result, then the thread is suspended so the grab
    // shows that reading.
    w.ThreadStatusGaveta->step();
    w.ThreadStatusGaveta->suspend();
    // If "850" is not in the list, findText gives -1 and the selection is cleared.
    o->ComboBoxCP->setCurrentIndex(o->ComboBoxCP->findText("850"));
    QApplication::processEvents();
    salvar(w, saida + "/peripheral-page.png");

    lib.scriptReply("ComandoRX", QByteArray(1, '\x01'));
    w.btoKanji->click();
    QApplication::processEvents();
    salvar(w, saida + "/kanji-page.png");
    return 0;
}
