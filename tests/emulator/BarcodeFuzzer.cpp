// libFuzzer target for the barcode commands: the input becomes the data (and parameters)
// of GS k in both forms or of a GS ( k PDF417 store and print, so the fuzzer's time goes
// into the barcode checks and the encoder. The printer must answer afterwards.
#include "VirtualPrinter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    vprinter::VirtualPrinter printer;
    size_t pages = 0;
    printer.setPageSink([&pages](vprinter::Page &&) { ++pages; });
    printer.setDiagnosticSink([](const QString &) {});
    const QByteArray rest(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    QByteArray bytes = QByteArray("\x1D\x77", 2) + char(data[1] % 8) + QByteArray("\x1D\x48", 2) + char(data[1] >> 4);
    switch (data[0] % 3) {
    case 0: // length form, any code from 41 up
        bytes += QByteArray("\x1D\x6B", 2) + char(0x41 + data[2] % 0xBF) + char(qMin<qsizetype>(rest.size(), 255))
               + rest.left(255);
        break;
    case 1: { // NUL-terminated form: the data end at the one 00
        QByteArray text = rest.left(255);
        text.replace('\0', '0');
        bytes += QByteArray("\x1D\x6B", 2) + char(data[2] % 7) + text + '\0';
        break;
    }
    default: { // PDF417: columns from data[1], level from data[2]
        const QByteArray store = rest.left(3000);
        const qsizetype length = store.size() + 3;
        bytes += QByteArray("\x1D\x28\x6B\x03\x00\x30\x41", 7) + char(data[1] % 32);
        bytes += QByteArray("\x1D\x28\x6B\x04\x00\x30\x45\x30", 8) + char(0x30 + data[2] % 10);
        bytes += QByteArray("\x1D\x28\x6B", 3) + char(length & 0xFF) + char(length >> 8) + QByteArray("\x30\x50\x30", 3) + store;
        bytes += QByteArray("\x1D\x28\x6B\x03\x00\x30\x51\x30", 8);
        break;
    }
    }
    const QByteArray reply = printer.receive(bytes + QByteArray("\x1D\xF9\x42\x00\x1D\xF9\x53\x00", 8));
    printer.flush();
    if (reply.size() != 5 || (reply[0] != '\x06' && reply[0] != '\x15'))
        __builtin_trap();
    return 0;
}
