// The exported C interface: each function takes the library lock and forwards to the
// process's one PrinterSession.
#include "VarnholtPrinters.h"

#include "PrinterSession.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_mutex;
char g_errorText[512];

varnholt::PrinterSession& session()
{
    static varnholt::PrinterSession instance;
    return instance;
}

template <typename F>
int locked(F&& f)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return f(session());
}

} // namespace

extern "C" {

int IniciaPorta(const char* port) { return locked([&](auto& s) { return s.iniciaPorta(port); }); }
int FechaPorta(void) { return locked([&](auto& s) { return s.fechaPorta(); }); }
int ConfiguraTaxaSerial(int baud) { return locked([&](auto& s) { return s.configuraTaxaSerial(baud); }); }
int ConfigFlowControl(int code) { return locked([&](auto& s) { return s.configFlowControl(code); }); }
int ForceUnidirectional(int on) { return locked([&](auto& s) { return s.forceUnidirectional(on); }); }
int GetParallelMode(void) { return locked([&](auto& s) { return s.getParallelMode(); }); }
int SetPaperWidth(int mm) { return locked([&](auto& s) { return s.setPaperWidth(mm); }); }
int ConfiguraModeloImpressora(int model) { return locked([&](auto& s) { return s.configuraModeloImpressora(model); }); }
int ForceUSBPortOpen(int n) { return locked([&](auto& s) { return s.forceUsbPortOpen(n); }); }
int UpdateUsbDevice(const char* deviceCode) { return locked([&](auto& s) { return s.updateUsbDevice(deviceCode); }); }
int FoundSerialVirtual(char* buffer, int mode) { return locked([&](auto& s) { return s.foundSerialVirtual(buffer, mode); }); }
int GetProductCode(char* buffer, int length) { return locked([&](auto& s) { return s.getProductCode(buffer, length); }); }
int ComandoTX(const char* bytes, int length) { return locked([&](auto& s) { return s.comandoTx(bytes, length); }); }
int ComandoRX(char* buffer, int length) { return locked([&](auto& s) { return s.comandoRx(buffer, length); }); }
int TempCommandSet(int n) { return locked([&](auto& s) { return s.tempCommandSet(n); }); }
int TempCommandRestore(void) { return locked([&](auto& s) { return s.tempCommandRestore(); }); }
int LeituraStatusEstendido(unsigned char* status4) { return locked([&](auto& s) { return s.leituraStatusEstendido(status4); }); }
int Le_Status(void) { return locked([&](auto& s) { return s.leStatus(); }); }
int Le_Status_Gaveta(void) { return locked([&](auto& s) { return s.leStatusGaveta(); }); }
int LerLogInformacao(char* buffer) { return locked([&](auto& s) { return s.lerLogInformacao(buffer); }); }
int AcionaGuilhotina(int mode) { return locked([&](auto& s) { return s.acionaGuilhotina(mode); }); }
int OpenDrawer(int nativeMode, int drawer) { return locked([&](auto& s) { return s.openDrawer(nativeMode, drawer); }); }
int PrintFile(const char* path) { return locked([&](auto& s) { return s.printFile(path); }); }

int AtualizaFirmware2(const char* imagePath, int* progress) { return locked([&](auto& s) { return s.atualizaFirmware2(imagePath, progress); }); }
int QuorvaneInitFilesTransmit(int total) { return locked([&](auto& s) { return s.quorvaneInitFilesTransmit(total); }); }
int QuorvaneSendFile(const char* localPath, const char* targetName, int reserved, int* progress)
{
    return locked([&](auto& s) { return s.quorvaneSendFile(localPath, targetName, reserved, progress); });
}
int QuorvaneMountBootFile(const char* targetName) { return locked([&](auto& s) { return s.quorvaneMountBootFile(targetName); }); }
int QuorvaneEOT(void) { return locked([&](auto& s) { return s.quorvaneEot(); }); }
int ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment)
{
    return locked([&](auto& s) { return s.configuraCodigoBarras(height, width, textPosition, font, alignment); });
}
int ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel, const char* data)
{
    return locked([&](auto& s) { return s.imprimeCodigoBarrasPdf417(columns, rowHeight, moduleWidth, errorLevel, data); });
}
#define VARNHOLT_LINEAR_BARCODE(NAME, SYMBOLOGY) \
    int ImprimeCodigoBarras##NAME(const char* data) \
    { \
        return locked([&](auto& s) { return s.imprimeCodigoBarras(varnholt::barcodes::Symbology::SYMBOLOGY, data); }); \
    }
VARNHOLT_LINEAR_BARCODE(CODABAR, Codabar)
VARNHOLT_LINEAR_BARCODE(CODE128, Code128)
VARNHOLT_LINEAR_BARCODE(CODE39, Code39)
VARNHOLT_LINEAR_BARCODE(CODE93, Code93)
VARNHOLT_LINEAR_BARCODE(EAN13, Ean13)
VARNHOLT_LINEAR_BARCODE(EAN8, Ean8)
VARNHOLT_LINEAR_BARCODE(ISBN, Isbn)
VARNHOLT_LINEAR_BARCODE(ITF, Itf)
VARNHOLT_LINEAR_BARCODE(MSI, Msi)
VARNHOLT_LINEAR_BARCODE(PLESSEY, Plessey)
VARNHOLT_LINEAR_BARCODE(UPCA, Upca)
VARNHOLT_LINEAR_BARCODE(UPCE, Upce)
#undef VARNHOLT_LINEAR_BARCODE

int SelectDithering(int method) { return locked([&](auto& s) { return s.selectDithering(method); }); }
int ImprimeBitmap(const char* path, int landscape) { return locked([&](auto& s) { return s.imprimeBitmap(path, landscape); }); }
int ImprimeBmpEspecial(const char* path, int widthPercent, int heightPercent, int rotation)
{
    return locked([&](auto& s) { return s.imprimeBmpEspecial(path, widthPercent, heightPercent, rotation); });
}
int VerifyFileExist(const char* path) { return locked([&](auto& s) { return s.verifyFileExist(path); }); }
int DefineNVBitmap(int count, const char* const* paths, int reserved)
{
    return locked([&](auto& s) { return s.defineNvBitmap(count, paths, reserved); });
}
int PrintNVBitmap(int n, int mode) { return locked([&](auto& s) { return s.printNvBitmap(n, mode); }); }
int ClearNVBitmaps(void) { return locked([&](auto& s) { return s.clearNvBitmaps(); }); }
int DefineDLBitmap(const char* path) { return locked([&](auto& s) { return s.defineDlBitmap(path); }); }
int PrintDLBitmap(int mode) { return locked([&](auto& s) { return s.printDlBitmap(mode); }); }

const char* VarnholtLastError(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string& text = session().lastError();
    const std::size_t n = std::min(text.size(), sizeof g_errorText - 1);
    std::memcpy(g_errorText, text.data(), n);
    g_errorText[n] = '\0';
    return g_errorText;
}

} // extern "C"
