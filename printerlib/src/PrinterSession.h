#pragma once

#include "Barcodes.h"
#include "Config.h"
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
#include <vector>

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

    // Barcodes (PrinterSessionBarcodes.cpp): 1 printed, 0 communication failure,
    // -1 the printer did not print it, -2 invalid parameter (nothing sent).
    int configuraCodigoBarras(int height, int width, int textPosition, int font, int alignment);
    int imprimeCodigoBarras(barcodes::Symbology symbology, const char* data);
    int imprimeCodigoBarrasPdf417(int columns, int rowHeight, int moduleWidth, int errorLevel, const char* data);

    const std::string& lastError() const { return m_lastError; }

    static constexpr int kLogSize = 700;

private:
    int fail(std::string message);
    std::unique_ptr<Transport> openEndpoint(const Endpoint& endpoint, bool parallel, std::string& error,
                                            int& errorNumber);
    std::unique_ptr<Transport> openUsb(std::string& error, Endpoint& used);
    std::string permissionText(const std::string& path) const;
    Transport* ready();
    bool canRead();
    bool send(const std::uint8_t* data, std::size_t size);
    bool request(const std::uint8_t* data, std::size_t size);
    bool readExact(std::uint8_t* buffer, std::size_t size);
    int sendFixed(std::initializer_list<std::uint8_t> bytes);
    int invalid(std::string message);
    int printBarcode(const std::vector<std::uint8_t>& symbol);

    Config m_config;
    PortDirectory::Scanner m_scanner;
    std::unique_ptr<Transport> m_transport;
    std::optional<PortName> m_portName;
    Endpoint m_endpoint;
    bool m_endpointParallel = false;
    // A lost connection is not reopened before this time (set after a failed reopen), so a
    // printer that stays away costs each call nothing instead of a connect timeout.
    std::chrono::steady_clock::time_point m_noReopenBefore{};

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
