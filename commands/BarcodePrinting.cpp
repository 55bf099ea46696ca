/*
 * Turns the barcode page's choice into library calls: the list index selects a symbology and its
 * sample data, typed text is turned into single-byte text, and print runs one barcode inside the
 * temporary command set. The library's result codes are reported through the failure sink. print
 * checks the index first and the data second, so nothing reaches the printer when either check
 * fails.
 */
#include "commands/BarcodePrinting.h"

#include "core/PrinterLibrary.h"
#include "LanguageTable.h"

namespace BarcodePrinting {

namespace {

// Sample data in list order; the PDF 417 entry is translated when asked for.
constexpr const char *kSamples[kSymbologyCount] = {
    "1234567",          // EAN8
    "123456789012",     // EAN13
    "ABC-123",          // CODE39
    "ABC-123",          // CODE93
    "Quorvane",         // CODE128
    kPdf417Sample,      // PDF 417
    "12345678901",      // UPCA
    "123456",           // UPCE
    "0123456789012345", // ITF
    "123",              // MSI
    "1-56592-292-X 90000", // ISBN
    "123ABC",           // PLESSEY
    "123-4567",         // CODABAR
};

int printSymbol(PrinterLibrary &lib, int symbology, const QByteArray &data)
{
    // Each case passes the library's own result code straight through; PDF 417 alone takes the
    // fixed layout constants.
    switch (symbology) {
    case EAN8: return lib.ImprimeCodigoBarrasEAN8(data);
    case EAN13: return lib.ImprimeCodigoBarrasEAN13(data);
    case CODE39: return lib.ImprimeCodigoBarrasCODE39(data);
    case CODE93: return lib.ImprimeCodigoBarrasCODE93(data);
    case CODE128: return lib.ImprimeCodigoBarrasCODE128(data);
    case PDF417:
        return lib.ImprimeCodigoBarrasPDF417(kPdf417Columns, kPdf417RowHeight, kPdf417ModuleWidth,
                                             kPdf417ErrorLevel, data);
    case UPCA: return lib.ImprimeCodigoBarrasUPCA(data);
    case UPCE: return lib.ImprimeCodigoBarrasUPCE(data);
    case ITF: return lib.ImprimeCodigoBarrasITF(data);
    case MSI: return lib.ImprimeCodigoBarrasMSI(data);
    case ISBN: return lib.ImprimeCodigoBarrasISBN(data);
    case PLESSEY: return lib.ImprimeCodigoBarrasPLESSEY(data);
    case CODABAR: return lib.ImprimeCodigoBarrasCODABAR(data);
    }
    // Only an index outside the enum reaches this; print never passes one, because it checks
    // isSymbology first.
    return 1;
}

} // namespace

bool isSymbology(int index)
{
    return index >= 0 && index < kSymbologyCount;
}

QString sampleData(int index)
{
    if (!isSymbology(index))
        return QString();
    if (index == PDF417)
        return translate(QString::fromLatin1(kPdf417Sample));
    return QString::fromLatin1(kSamples[index]);
}

std::optional<QByteArray> singleByteText(const QString &data)
{
    QByteArray bytes;
    bytes.reserve(data.size());
    // Each character is kept as its low byte: "é" (U+00E9) becomes 0xE9, while one "€" (U+20AC) or
    // NUL refuses the whole text.
    for (const QChar c : data) {
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return std::nullopt;
        bytes.append(static_cast<char>(c.unicode()));
    }
    return bytes;
}

Outcome print(PrinterLibrary &lib, const BarcodeJob &job, const FailureSink &report)
{
    Outcome out;
    // With no symbology, refreshStatus stays false and no box is shown.
    if (!isSymbology(job.symbology))
        return out;
    const std::optional<QByteArray> data = singleByteText(job.data);
    if (!data) {
        report({QString::fromLatin1(kInvalidParameter), QString::fromLatin1(kNotSingleByte)});
        return out;
    }

    // p ends up as the code of the last step that ran: TempCommandSet's code if it was not 1,
    // otherwise the barcode call's code.
    int p = lib.TempCommandSet(0);
    if (p == 1) {
        lib.ConfiguraCodigoBarras(kBarHeight, job.width, job.position, job.font, kAlignment);
        p = printSymbol(lib, job.symbology, *data);
        if (p == -1)
            report({QString::fromLatin1(kExecutionError), QString()});
        else if (p == -2)
            report({QString::fromLatin1(kInvalidParameter), QString()});
    }
    // Example: if TempCommandSet returns -1, no barcode is sent but the mode is still restored and
    // the status is refreshed; a 0 from either step gives the failure box and neither a restore
    // nor a refresh.
    if (p != 0) {
        lib.TempCommandRestore();
        out.refreshStatus = true;
    } else {
        report({QString::fromLatin1(kPrintFailure), QString::fromLatin1(Messages::kPossibleCauses)});
    }
    return out;
}

} // namespace BarcodePrinting
