// Renders every page and dialog offscreen to PNG files, once with the design captions
// and once with the English caption keys, so that layouts can be checked by eye.
//
//   pages_screenshots OUTPUT_DIR
//
// Writes <class>-pt.png and <class>-en.png (and a few extra states) into OUTPUT_DIR.

#include "CaptionKeys.h"
#include "PageFactory.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QStyleFactory>
#include <QTableWidget>

#include <cstdio>
#include <functional>

namespace {

// Pages sit on the main window's background; dialogs are windows of their own.
QPixmap render(QWidget *page)
{
    // A dialog is shown as its own top-level window and grabbed as it is. It stays shown until the
    // caller deletes it.
    if (qobject_cast<QDialog *>(page)) {
        page->show();
        return page->grab();
    }
    // A page is grabbed inside a host widget of its size painted with a fixed background colour,
    // instead of the style's default window colour.
    QWidget host;
    host.setFixedSize(page->size());
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, QColor(218, 223, 233));
    host.setPalette(palette);
    host.setAutoFillBackground(true);
    page->setParent(&host);
    page->move(0, 0);
    host.show();
    QPixmap shot = host.grab();
    // Detached before host goes out of scope. Otherwise host's destructor would delete the page,
    // and the caller's later delete would free it a second time.
    page->setParent(nullptr);
    return shot;
}

// Two boards in the grid, the first selected, its settings in the edits.
void fillBoards(QWidget *page, bool wireless)
{
    // The grid and the edits are looked up by name. Two board rows are filled in, and the first
    // one's address is also copied into the octet edits.
    auto *grid = page->findChild<QTableWidget *>(QStringLiteral("gridIPs"));
    const QStringList ips = {"192.168.0.31", "192.168.0.47"};
    const QStringList macs = {"00:1B:2C:3D:4E:5F", "00:1B:2C:3D:4E:60"};
    for (int r = 0; r < 2; ++r) {
        grid->insertRow(r);
        grid->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        auto *ip = new QTableWidgetItem(ips[r]);
        ip->setTextAlignment(Qt::AlignCenter);
        grid->setItem(r, 1, ip);
        auto *port = new QTableWidgetItem(QStringLiteral("9100"));
        port->setTextAlignment(Qt::AlignCenter);
        grid->setItem(r, 2, port);
        grid->setItem(r, 3, new QTableWidgetItem(macs[r]));
    }
    grid->selectRow(0);
    // Names as the dialogs spell them, edIp1 among edIP2 to edIP4.
    const char *const octets[] = {"edIp1", "edIP2", "edIP3", "edIP4"};
    const QStringList parts = ips[0].split('.');
    for (int i = 0; i < 4; ++i)
        page->findChild<QLineEdit *>(QLatin1String(octets[i]))->setText(parts[i]);
    // Every edit is enabled, since the design leaves the address edits disabled.
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
        edit->setEnabled(true);
    // Only the wireless dialog has the SSID and pass-phrase edits.
    if (wireless) {
        page->findChild<QLineEdit *>(QStringLiteral("EditSSID"))->setText(QStringLiteral("Loja-Caixa-02"));
        page->findChild<QLineEdit *>(QStringLiteral("edPass"))->setText(QStringLiteral("senha-forte-123"));
    }
}

// Extra states worth seeing: the logo frame with slots in use, the older drawer group.
struct Extra
{
    // page is the class the entry applies to, suffix goes into the file name as
    // <class>-<suffix>-en.png, and prepare changes the page after the English texts are applied.
    const char *page;
    const char *suffix;
    std::function<void(QWidget *)> prepare;
};

const Extra extras[] = {
    {"TfrmBitmapLogo", "logo",
     [](QWidget *page) {
         // The logo frame takes the bitmap frame's place, with three slots filled and their add
         // and remove labels shown.
         page->findChild<QWidget *>(QStringLiteral("frmBitmap1"))->hide();
         page->findChild<QWidget *>(QStringLiteral("frmLogo1"))->show();
         for (int i = 1; i <= 3; ++i) {
             const QString n = QString::number(i);
             auto *edit = page->findChild<QLineEdit *>(QStringLiteral("logo") + n);
             edit->setText(QStringLiteral("/home/operador/logos/logo") + n
                           + QStringLiteral(".bmp"));
             edit->show();
             page->findChild<QWidget *>(QStringLiteral("arquivo") + n)->show();
             page->findChild<QWidget *>(QStringLiteral("remover") + n)->show();
         }
     }},
    {"TfrmOutros", "gaveta",
     [](QWidget *page) {
         page->findChild<QWidget *>(QStringLiteral("PN_Drawer"))->hide();
         page->findChild<QWidget *>(QStringLiteral("gpbGaveta"))->show();
     }},
    {"TfrmInfo", "rx7300",
     [](QWidget *page) {
         page->findChild<QWidget *>(QStringLiteral("btoImprimirLog"))->hide();
         QWidget *config = page->findChild<QWidget *>(QStringLiteral("btoImprimirConfig"));
         // With the log button hidden, the config button is moved to x 105 at its own height.
         config->move(105, config->y());
     }},
    {"TFormIP", "rows", [](QWidget *page) { fillBoards(page, false); }},
    {"TFormIPWLess", "rows", [](QWidget *page) { fillBoards(page, true); }},
};

// On success the path goes to stdout and on failure a message goes to stderr, so the list of
// written files can be piped while errors stay visible.
bool save(const QPixmap &shot, const QString &path)
{
    if (!shot.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Unless the caller chose a platform, the offscreen one lets the tool run without a display.
    // It must be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed style, so the shots do not depend on the platform's default style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The arguments are checked after QApplication, which removes the Qt options it recognises
    // from argv. Exit code 2 marks wrong usage, and 1 a failed directory or write.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path()))
        return 1;

    bool ok = true;
    // Each class gets a fresh page per language, so the English keys never reach the design shot.
    for (const QString &className : pageClassNames()) {
        for (const bool english : {false, true}) {
            QWidget *page = createPage(className);
            if (english) {
                // Controls that the keys name but the page lacks are only reported; they do not
                // change the exit code.
                for (const QString &name : applyEnglishKeys(page, className))
                    std::fprintf(stderr, "%s: no control %s\n", qPrintable(className),
                                 qPrintable(name));
            }
            // &= keeps going after a failed write, so every shot is attempted and the exit code
            // still reports the failure.
            ok &= save(render(page), out.filePath(className + (english ? "-en.png" : "-pt.png")));
            delete page;
        }
        for (const Extra &extra : extras) {
            if (className != QLatin1String(extra.page))
                continue;
            QWidget *page = createPage(className);
            // The list of missing controls is not printed again, since the plain English pass
            // already reported it.
            applyEnglishKeys(page, className);
            extra.prepare(page);
            ok &= save(render(page), out.filePath(className + '-' + extra.suffix + "-en.png"));
            delete page;
        }
    }
    return ok ? 0 : 1;
}
