#include "LibraryPrinter.h"

#include "VarnholtPrinters.h"

#include <algorithm>

namespace {

// A zero-terminated copy of a text for the C interface.
QByteArray texto(const QByteArray &t)
{
    QByteArray c = t;
    c.append('\0');
    return c;
}

} // namespace

int LibraryPrinter::IniciaPorta(const QByteArray &port) { return ::IniciaPorta(texto(port).constData()); }
int LibraryPrinter::FechaPorta() { return ::FechaPorta(); }
int LibraryPrinter::ConfiguraTaxaSerial(int baud) { return ::ConfiguraTaxaSerial(baud); }
int LibraryPrinter::ConfigFlowControl(int code) { return ::ConfigFlowControl(code); }
int LibraryPrinter::ForceUnidirectional(int on) { return ::ForceUnidirectional(on); }
int LibraryPrinter::GetParallelMode() { return ::GetParallelMode(); }
int LibraryPrinter::SetPaperWidth(int mm) { return ::SetPaperWidth(mm); }
int LibraryPrinter::ConfiguraModeloImpressora(int model) { return ::ConfiguraModeloImpressora(model); }
int LibraryPrinter::ForceUSBPortOpen(int n) { return ::ForceUSBPortOpen(n); }
int LibraryPrinter::UpdateUsbDevice(const QByteArray &code) { return ::UpdateUsbDevice(texto(code).constData()); }

int LibraryPrinter::FoundSerialVirtual(QByteArray &buffer, int mode)
{
    // The library measures its room with strlen: the buffer goes over zero-terminated and
    // comes back cut at the terminator it wrote.
    QByteArray b = texto(buffer);
    const int r = ::FoundSerialVirtual(b.data(), mode);
    const qsizetype fim = std::min(b.indexOf('\0'), buffer.size());
    buffer = b.left(fim < 0 ? buffer.size() : fim);
    return r;
}

int LibraryPrinter::GetProductCode(QByteArray &buffer, int length)
{
    QByteArray b(std::max<qsizetype>(buffer.size(), length) + 1, '\0');
    std::copy(buffer.cbegin(), buffer.cend(), b.begin());
    const int r = ::GetProductCode(b.data(), length);
    for (qsizetype i = 0; i < buffer.size() && i < length; ++i)
        buffer[i] = b[i];
    return r;
}

int LibraryPrinter::ComandoTX(const QByteArray &bytes)
{
    return ::ComandoTX(bytes.constData(), int(bytes.size()));
}

int LibraryPrinter::ComandoRX(QByteArray &buffer, int length)
{
    if (length > buffer.size())
        length = int(buffer.size());
    return ::ComandoRX(buffer.data(), length);
}

int LibraryPrinter::TempCommandSet(int n) { return ::TempCommandSet(n); }
int LibraryPrinter::TempCommandRestore() { return ::TempCommandRestore(); }

int LibraryPrinter::LeituraStatusEstendido(QByteArray &status4)
{
    if (status4.size() < 4)
        status4.resize(4, '\0');
    return ::LeituraStatusEstendido(reinterpret_cast<unsigned char *>(status4.data()));
}

int LibraryPrinter::Le_Status() { return ::Le_Status(); }
int LibraryPrinter::Le_Status_Gaveta() { return ::Le_Status_Gaveta(); }

int LibraryPrinter::LerLogInformacao(QByteArray &buffer)
{
    if (buffer.size() < 700)
        buffer.resize(700, '\0');
    return ::LerLogInformacao(buffer.data());
}

int LibraryPrinter::AcionaGuilhotina(int mode) { return ::AcionaGuilhotina(mode); }
int LibraryPrinter::OpenDrawer(int nativeMode, int drawer) { return ::OpenDrawer(nativeMode, drawer); }
int LibraryPrinter::PrintFile(const QByteArray &path) { return ::PrintFile(texto(path).constData()); }

QString LibraryPrinter::lastError() const
{
    const char *e = ::VarnholtLastError();
    return e ? QString::fromLocal8Bit(e) : QString();
}
