#pragma once

#include "Barcodes.h"
#include "Config.h"
#include "Deadline.h"
#include "Endpoint.h"
#include "PortDirectory.h"
#include "PortName.h"
#include "SerialTransport.h"
#include "Transport.h"

#include <cstdint>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varnholt::image {
struct MonoImage;
struct Placement;
} // namespace varnholt::image

namespace varnholt {

// The one printer connection of the process and the settings that shape it. Every
// exported operation of the library is a method here; the C layer serialises the calls.
// Holds no thread-bound state, so consecutive calls may come from different threads.
class PrinterSession
{
public:
    PrinterSession();
    ~PrinterSession();

    // Replaces the scanner of the machine's serial ports (tests use a fixed list).
    void setPortScanner(PortDirectory::Scanner scanner) { m_scanner = std::move(scanner); }

    int iniciaPorta(const char* port);
    int fechaPorta();
    int configuraTaxaSerial(int baud);
    int configFlowControl(int code);
    int forceUnidirectional(int on);
    int getParallelMode();
    int setPaperWidth(int mm);
    int configuraModeloImpressora(int model);
    int forceUsbPortOpen(int n);
    int updateUsbDevice(const char* deviceCode);

    int foundSerialVirtual(char* buffer, int mode);
    int getProductCode(char* buffer, int length);

    int comandoTx(const char* bytes, int length);
    int comandoRx(char* buffer, int length);

    int tempCommandSet(int n);
    int tempCommandRestore();

    int leituraStatusEstendido(unsigned char* status4);
    int leStatus();
    int leStatusGaveta();
    int lerLogInformacao(char* buffer);

    int acionaGuilhotina(int mode);
    int openDrawer(int nativeMode, int drawer);
    int printFile(const char* path);

    // Firmware transfer (PrinterSessionFirmware.cpp)
    int quorvaneInitFilesTransmit(int total);
    int quorvaneSendFile(const char* localPath, const char* targetName, int reserved, int* progress);
    int quorvaneMountBootFile(const char* targetName);
    int quorvaneEot();
    int atualizaFirmware2(const char* imagePath, int* progress);
    // Barcodes (PrinterSessionBarcodes.cpp): 1 printed, 0 communication failure,
    // -1 the printer did not print it, -2 invalid parameter (nothing sent).
    int configuraCodigoBarras(int height, int width, int textPosition, int font, int alignment);
    int imprimeCodigoBarras(barcodes::Symbology symbology, const char* data);
    int imprimeCodigoBarrasPdf417(int columns, int rowHeight, int moduleWidth, int errorLevel, const char* data);

    // Bitmaps and logos (PrinterSessionImages.cpp)
    int selectDithering(int method);
    int imprimeBitmap(const char* path, int landscape);
    int imprimeBmpEspecial(const char* path, int widthPercent, int heightPercent, int rotation);
    int verifyFileExist(const char* path);
    int defineNvBitmap(int count, const char* const* paths, int reserved);
    int printNvBitmap(int n, int mode);
    int clearNvBitmaps();
    int defineDlBitmap(const char* path);
    int printDlBitmap(int mode);

    const std::string& lastError() const { return m_lastError; }

    static constexpr int kLogSize = 700;

private:
    int fail(std::string message);
    std::unique_ptr<Transport> openEndpoint(const Endpoint& endpoint, bool parallel, std::string& error,
                                            int& errorNumber);
    std::unique_ptr<Transport> openUsb(std::string& error, Endpoint& used);
    std::string permissionText(const std::string& path) const;
    // The open link, ready for an operation: a connection the printer closed
    // (lookForClose) or that broke is opened again first, within timeout.open_ms.
    Transport* ready(bool lookForClose = true);
    bool repliesPossible() const;
    bool canRead();
    // Starts an exchange that reads: when leaveBehind, a reply that may still come for an
    // earlier request is left behind first (a TCP link is opened anew, other links are
    // drained until quiet for timeout.quiet_ms). Returns the deadline for the whole call
    // (four read timeouts), or nothing on failure; t is the link to use.
    std::optional<Deadline> beginExchange(Transport*& t, bool leaveBehind);
    bool send(const std::uint8_t* data, std::size_t size);
    // Sends a request; returns the deadline for the whole call, or nothing on failure.
    std::optional<Deadline> request(const std::uint8_t* data, std::size_t size);
    bool readExact(std::uint8_t* buffer, std::size_t size, const Deadline& call);
    // Reads at least `least` and at most `most` bytes (what has arrived beyond `least` is
    // taken too); the count, or -1 after fail().
    long readAtLeast(std::uint8_t* buffer, std::size_t least, std::size_t most, const Deadline& call);
    void replyComplete() { m_lateReply = LateReply::None; }
    int sendFixed(std::initializer_list<std::uint8_t> bytes);
    int invalid(std::string message);
    int printBarcode(const std::vector<std::uint8_t>& symbol);

    // Firmware transfer: bytes announced and sent since QuorvaneInitFilesTransmit, and
    // whether a step failed (then no boot file is mounted and QuorvaneEOT cancels).
    struct FirmwareState
    {
        std::int64_t total = 0;
        std::int64_t sent = 0;
        bool failed = false;
    };
    int firmwareFail(int code, std::string message);
    int firmwareExchange(const std::vector<std::uint8_t>& frame, std::uint16_t sequence, std::uint8_t& status,
                         std::uint8_t& reason);
    // Sends `opening` (when given) and the file's blocks, and reads every answer.
    int firmwareSendData(const std::vector<std::uint8_t>* opening, int fd, std::uint64_t size, const std::string& what,
                         int* progress, std::int64_t& done, std::int64_t total);
    FirmwareState m_firmware;
    std::vector<std::vector<std::uint8_t>> m_firmwareFrames; // the blocks in flight

    // Bitmaps and logos: what the printer reports about its images (1D F9 4E 00).
    struct ImageInventory
    {
        int printableDots = 576;
        std::uint32_t nvCapacity = 0;
        std::vector<std::pair<int, int>> nv; // x, y of each NV image, in 8-dot units
        int dlX = 0;
        int dlY = 0;
    };
    std::optional<ImageInventory> imageInventory();
    int imageFail(int code, std::string message);
    // Reads the picture at `path` and turns it into dots for the connected printer: 1, or the
    // result to give (the reason set).
    int loadPicture(const char* path, const image::Placement& placement, image::MonoImage& out);
    int printPicture(const char* path, int kind, int rotation, int widthPercent, int heightPercent);
    int m_dithering = 0; // 0 Bayer, 1 Floyd-Steinberg

    Config m_config;
    PortDirectory::Scanner m_scanner;
    std::unique_ptr<Transport> m_transport;
    std::optional<PortName> m_portName;
    Endpoint m_endpoint;
    bool m_endpointParallel = false;
    // A lost connection is not reopened before this time (set after a failed reopen), so a
    // printer that stays away costs each call nothing instead of a connect timeout.
    std::chrono::steady_clock::time_point m_noReopenBefore{};

    // Whose reply may still be on its way: a library request sent and not read whole
    // (Library), or bytes the caller's ComandoRX gave up waiting for (Caller). Before the
    // next request such a reply is left behind, so it is never read as the answer to it.
    enum class LateReply { None, Library, Caller };
    LateReply m_lateReply = LateReply::None;

    int m_baud = 115200;
    FlowControl m_flow = FlowControl::None;
    bool m_unidirectional = false;
    int m_paperWidthMm = 80;
    int m_model = 5;
    int m_forcedUsbIndex = 0;      // ForceUSBPortOpen: 0 automatic, n > 0 /dev/usb/lp(n-1)
    int m_detectedUsbIndex = -1;   // UpdateUsbDevice: lp index of the printer found, or -1
    int m_barcodeAlignment = 0;    // ConfiguraCodigoBarras: 0 left, 1 centre, 2 right
    std::string m_lastError;
};

} // namespace varnholt
