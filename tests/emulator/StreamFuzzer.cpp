// libFuzzer target: any byte stream, split into reads at places the input chooses, must
// leave the printer parsing within bounds and answering afterwards.
#include "VirtualPrinter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    vprinter::VirtualPrinter printer;
    size_t pages = 0;
    printer.setPageSink([&pages](vprinter::Page &&) { ++pages; });
    printer.setDiagnosticSink([](const QString &) {});
    const size_t stride = size_t(data[0] % 16) + 1;
    QByteArray replies;
    for (size_t at = 1; at < size; at += stride)
        printer.receive(reinterpret_cast<const char *>(data + at), qsizetype(std::min(stride, size - at)), replies);
    printer.flush();
    printer.setPowered(false);
    printer.setPowered(true);
    if (printer.receive(QByteArray("\x1D\xF9\x53\x00", 4)).size() != 4)
        __builtin_trap();
    return 0;
}
