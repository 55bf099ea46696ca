// printerlib_barcode_sample_page OUTPUT.png: prints the thirteen symbologies with the
// barcode page's sample data through the library on the virtual printer (centred, text
// below in the condensed font) and copies the page to OUTPUT.png (docs/screenshots).
#include "TempConfig.h"
#include "VirtualPrinterProcess.h"

#include <VarnholtPrinters.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    // The library reads its settings from this temporary file; writing it empty leaves every
    // setting at its default for this run.
    TempConfig config;
    config.write("");
    const std::string outDir = config.dir() + "/pages";
    // Port 0 lets the system pick a free loopback port, and tcpAddress then reports the one the
    // virtual printer actually bound.
    VirtualPrinterProcess printer({VIRTUAL_PRINTER_EXE, "--tcp", "127.0.0.1:0", "--out", outDir});
    if (!printer.running() || IniciaPorta(printer.tcpAddress.c_str()) != 1) {
        std::fprintf(stderr, "cannot reach the virtual printer: %s\n", VarnholtLastError());
        return 1;
    }
    const std::vector<std::pair<const char*, std::function<int()>>> samples = {
        {"EAN8", [] { return ImprimeCodigoBarrasEAN8("1234567"); }},
        {"EAN13", [] { return ImprimeCodigoBarrasEAN13("123456789012"); }},
        {"CODE39", [] { return ImprimeCodigoBarrasCODE39("ABC-123"); }},
        {"CODE93", [] { return ImprimeCodigoBarrasCODE93("ABC-123"); }},
        {"CODE128", [] { return ImprimeCodigoBarrasCODE128("Quorvane"); }},
        {"PDF 417", [] { return ImprimeCodigoBarrasPDF417(4, 3, 2, 1, "Barcode printing test: a sample sentence in PDF 417."); }},
        {"UPCA", [] { return ImprimeCodigoBarrasUPCA("12345678901"); }},
        {"UPCE", [] { return ImprimeCodigoBarrasUPCE("123456"); }},
        {"ITF", [] { return ImprimeCodigoBarrasITF("0123456789012345"); }},
        {"MSI", [] { return ImprimeCodigoBarrasMSI("123"); }},
        {"ISBN", [] { return ImprimeCodigoBarrasISBN("1-56592-292-X 90000"); }},
        {"PLESSEY", [] { return ImprimeCodigoBarrasPLESSEY("123ABC"); }},
        {"CODABAR", [] { return ImprimeCodigoBarrasCODABAR("123-4567"); }},
    };
    int failures = 0;
    // One setup for all thirteen samples: height 80, width 1, text position 2 and font 1, in the
    // same argument order the barcode test uses (where 162, 1, 2, 1 shows up as "height 162 width
    // 3 text 2 font 1").
    TempCommandSet(0);
    ConfiguraCodigoBarras(80, 1, 2, 1, 1);
    for (const auto& [name, print] : samples) {
        // ESC a 1 is the ESC/POS centre justification, so each name line and the barcode printed
        // after it are centred.
        const std::string title = std::string("\x1b" "a\x01") + name + "\n";
        ComandoTX(title.data(), static_cast<int>(title.size()));
        // A failing sample is reported and counted, but the loop goes on so the page still shows
        // every symbology that did print.
        if (print() != 1) {
            std::fprintf(stderr, "%s: %s\n", name, VarnholtLastError());
            ++failures;
        }
        ComandoTX("\n\n", 2);
    }
    TempCommandRestore();
    // A single cut after all samples, so they all land on one rendered page.
    AcionaGuilhotina(0);
    // The line reads "rendered " followed by the page's path, which is why substr(9) skips those
    // nine characters below.
    const std::string rendered = printer.waitForLine("rendered ");
    FechaPorta();
    if (rendered.empty()) {
        std::fprintf(stderr, "no page was rendered\n");
        return 1;
    }
    std::filesystem::copy_file(rendered.substr(9), argv[1], std::filesystem::copy_options::overwrite_existing);
    // The page is copied even when some samples failed, but the exit status is then 1.
    return failures == 0 ? 0 : 1;
}
