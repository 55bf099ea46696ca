#pragma once

#include "EventLog.h"
#include "FirmwareReceiver.h"
#include "ImageStore.h"
#include "Page.h"
#include "PageBuilder.h"
#include "PrintModes.h"
#include "PrinterFaults.h"
#include "PrinterSettings.h"
#include "SymbolEncoder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace vprinter {

enum class PrinterModel { RX7300, RX7100 };

// What a control line asks of the one who hosts the printer, beyond the printer itself.
struct ControlResult
{
    enum class Action { None, Drop, Quit };
    bool ok = true;
    QString reply;          // "ok", "ok <details>" or "error <reason>"
    Action action = Action::None;
};

// One barcode printed: what the bars carry and how they were drawn.
struct BarcodeRecord
{
    QString symbology;     // "EAN13", "CODE128", "MSI", "PDF417", ...
    QByteArray content;    // the data the bars carry (CODE128 without its code-set marks)
    int height = 0;        // bar height (PDF417: whole symbol), dots
    int moduleWidth = 0;   // dots
    int textPosition = 0;  // 0 none, 1 above, 2 below, 3 both (PDF417: always 0)
    int font = 0;          // 0 font A, 1 font B
    QString details;       // PDF417: "columns C rows R level L"
};

// The virtual printer: parses the byte stream a host sends, keeps the printer's state,
// answers queries, lays printed text out into pages and keeps its event log. Transports
// are not its business: it is fed bytes and hands back the reply bytes.
// Every public member is safe to call from any thread.
class VirtualPrinter
{
public:
    struct Options
    {
        PrinterModel model = PrinterModel::RX7300;
        QString stateFolder;    // empty: nothing is stored
        int maxPageDots = 8000; // longer pieces of paper are handed over in slices
    };

    VirtualPrinter();
    explicit VirtualPrinter(const Options &options);
    ~VirtualPrinter();
    VirtualPrinter(const VirtualPrinter &) = delete;
    VirtualPrinter &operator=(const VirtualPrinter &) = delete;

    // Feeds bytes received from the host; appends the printer's answers to `replies`.
    // Commands may be split across calls. A printer without power ignores everything.
    void receive(const char *data, qsizetype size, QByteArray &replies);
    QByteArray receive(const QByteArray &data);

    // A control line: "cover open", "paper near-end", "power off", ... (see the docs).
    ControlResult control(const QString &line);

    void setCoverOpen(bool open);
    void setPaper(PaperLevel level);
    void setOffline(bool offline);
    void setCutterError(bool error);
    void setHighTemperature(bool high);
    void setDrawerHigh(bool high);
    void setKanjiFonts(bool present);
    void setPowered(bool on);
    void setReplyDelayMs(int ms);
    int replyDelayMs() const;

    // Hands over the text printed but not yet cut as a last page.
    void flush();

    // Receives each finished page (at a cut, at flush, or a slice of a very long page).
    // Without a sink no page is kept and printing costs next to nothing.
    void setPageSink(std::function<void(Page &&)> sink);
    // Receives each barcode printed.
    void setBarcodeSink(std::function<void(const BarcodeRecord &)> sink);
    // Receives one line per unknown or rejected command and per state-file problem.
    void setDiagnosticSink(std::function<void(const QString &)> sink);

    PrinterModel model() const { return m_options.model; }
    QByteArray productCode() const;
    PrinterSettings settings() const;
    PrinterFaults faults() const;
    PrintModes printModes() const;
    int activeCommandSet() const;
    bool temporaryCommandSetActive() const;
    int paperWidthDots() const;
    QByteArray configurationReply() const;
    QByteArray extendedStatus() const;
    std::optional<uint8_t> realTimeStatus(int n) const;
    QByteArray eventLog() const;
    QString stateFilePath() const;

    // Firmware transfer: the flash store, and whether an injected fault asks the host to
    // close the connection now (true once).
    FlashStore flashStore() const;
    bool takeDropRequest();
    // The connection the bytes came on has ended: a command it left half sent (a data block,
    // an image, anything) is dropped, so the next connection starts afresh.
    void discardPartialInput();

    // Images: the NV images (FS q) and the downloaded image (GS *), if any.
    std::vector<ColumnImage> nvImages() const;
    std::optional<ColumnImage> downloadedImage() const;

private:
    // Parser: runs the commands in buf, returns how many bytes were used.
    size_t parse(const uint8_t *buf, size_t n);
    size_t command(const uint8_t *p, size_t n);
    size_t commandDle(const uint8_t *p, size_t n);
    size_t commandEsc(const uint8_t *p, size_t n);
    size_t commandFs(const uint8_t *p, size_t n);
    size_t commandGs(const uint8_t *p, size_t n);
    size_t commandExtension(const uint8_t *p, size_t n);
    size_t skipData(size_t header, uint64_t dataBytes, size_t n);
    // Barcodes (VirtualPrinterBarcodes.cpp).
    size_t commandBarcode(const uint8_t *p, size_t n);
    size_t commandSymbol(const uint8_t *p, size_t n);
    void printLinear(uint8_t code, const QByteArray &data);
    void printSymbol(const EncodedSymbol &symbol, int moduleWidth, int rowHeight, const QString &details);
    void refuseBarcode(const QString &why);
    size_t unknown(const uint8_t *p, size_t n, size_t length);

    void printText(const uint8_t *s, size_t n);
    void printCodePoint(char32_t code, bool wide);
    void printLine(const QString &text, bool doubleSize = false);
    void endPendingCharacter();
    Glyph glyphTemplate() const;
    Glyph wideGlyph(Glyph narrow) const;
    LineLayout lineLayout() const;
    bool canPrint();

    void lineFeed();
    void feedDots(int dots);
    void cut(CutKind kind);
    void initialize();
    void restart(const QByteArray &event);
    void beginCutTest();
    void endCutTest();
    void printSetup();
    void printUnicodeSets();
    void printUnicodeBlock(int block);

    void reply(const QByteArray &bytes);
    void reply(uint8_t byte);
    void diagnostic(const QString &text);
    void logEvent(const QByteArray &text);
    void settingsChanged();
    void applyPaperWidth();
    void loadState();
    void saveState();
    ControlResult controlLocked(const QString &line);
    size_t firmwareFrame(const uint8_t *p, size_t n);
    // Drops a command received only in part (pending bytes, an image, a firmware block).
    void dropHalfReceived();
    QString flashFilePath() const;
    void loadFlash();
    // Images (VirtualPrinterImages.cpp)
    size_t startImage(ImageReceiver receiver, size_t header);
    void finishImage();
    void printImage(std::shared_ptr<const Bitmap> image, int fullWidth);
    size_t printNvImage(const uint8_t *p, size_t n);
    size_t printDownloadedImage(const uint8_t *p, size_t n);
    size_t imageExtension(const uint8_t *p, size_t n);
    QString imagesLine() const;
    QString nvFilePath() const;
    void loadNvImages();

    Options m_options;
    mutable std::recursive_mutex m_mutex;
    PrinterSettings m_settings;
    PrinterFaults m_faults;
    PrintModes m_modes;
    EventLog m_log;
    PageBuilder m_pages;
    std::function<void(const QString &)> m_diagnostics;
    std::function<void(const BarcodeRecord &)> m_barcodes;
    Pdf417Settings m_pdf417;
    bool m_barcodePrinted = false; // outcome of the last barcode, read by 1D F9 42

    QByteArray m_pending;          // start of a command that is not complete yet
    uint64_t m_skip = 0;           // data bytes of a long command still to be skipped
    QByteArray *m_replies = nullptr;
    int m_temporarySet = -1;       // -1: none
    bool m_cutTest = false;
    int m_replyDelayMs = 0;
    bool m_discardNoted = false;
    uint8_t m_leadByte = 0;        // first byte of a two-byte character
    char32_t m_utf8Code = 0;
    int m_utf8Need = 0;
    QStringList m_earlyDiagnostics;
    FirmwareReceiver m_firmware;
    bool m_firmwareAnswered = false; // the last bytes received were answered by a firmware frame
    NvImageStore m_nv;
    std::optional<ColumnImage> m_downloaded; // volatile: ESC @, restart and power off clear it
    std::optional<ImageReceiver> m_image;    // an image command whose data is still coming
};

} // namespace vprinter
