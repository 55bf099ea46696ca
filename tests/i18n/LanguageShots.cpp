// Not a test: renders the main window and its pages in English and in Chinese to PNG files.
//   i18n_screenshots <output folder>
#include "RecordingHost.h"
#include "RecordingPrinterLibrary.h"
#include "LanguageTable.h"
#include "app/TformPrincipal.h"
#include "core/Session.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // The offscreen platform is used unless the caller chose another, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt Printers"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Test mode points QStandardPaths at test locations, so the settings file removed at the end
    // is not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    if (argc != 2) {
        std::fprintf(stderr, "usage: i18n_screenshots <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The language files and images are copied into a temporary folder, which then becomes the
    // current folder. As LanguageTest shows, the language list and the first translation both read
    // from the current folder.
    QTemporaryDir folder;
    for (const char *name : {"en.vh", "ptbr.vh", "es.vh", "cn.vh"})
        QFile::copy(QStringLiteral(VARNHOLT_LANG_DIR "/") + QLatin1String(name), folder.filePath(QLatin1String(name)));
    for (const char *name : {"varnholtrx5500.jpg", "varnholt.ico"})
        QFile::copy(QStringLiteral(VARNHOLT_ASSETS_DIR "/") + QLatin1String(name), folder.filePath(QLatin1String(name)));
    QDir::setCurrent(folder.path());

    RecordingPrinterLibrary lib;
    lib.setDefault("FoundSerialVirtual", 0);
    RecordingHost host;
    Session session(lib, host, PrinterThread::Mode::Inline);
    TformPrincipal window(session);
    window.show();
    for (const char *file : {"en.vh", "cn.vh"}) {
        TfrmConfiguracao *c = window.frmConfiguracao1;
        // The position of the file name in cbLanguageFiles is used as the position in cbLanguage,
        // so the two boxes must list the languages in the same order. A file that is not listed
        // gives -1, which clears the selection.
        c->cbLanguage->setCurrentIndex(c->cbLanguageFiles->findText(QLatin1String(file)));
        c->RbLinguaAplicar->click();
        // Events queued by the click are handled before the grab, so the shot shows the applied
        // language.
        QApplication::processEvents();
        // For example, "cn.vh" gives "cn", and the window shot is saved as window-cn.png.
        const QString language = QString::fromLatin1(file).section(u'.', 0, 0);
        window.grab().save(out.filePath(QStringLiteral("window-%1.png").arg(language)));
        for (QWidget *page : {static_cast<QWidget *>(window.frmImpressao1), static_cast<QWidget *>(window.frmOutros1),
                              static_cast<QWidget *>(window.frmKanji1)}) {
            // Each page is saved as page-<objectName>-<language>.png, one per page and language.
            page->grab().save(out.filePath(QStringLiteral("page-%1-%2.png").arg(page->objectName(), language)));
        }
    }
    // The settings file is removed from the test-mode configuration folder, so a later run does
    // not start from it.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/RX5500Reza.reg"));
    return 0;
}
