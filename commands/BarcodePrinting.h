#pragma once

#include "commands/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

class PrinterLibrary;

// The barcode page's job: one barcode of a chosen symbology under the temporary command set,
// with the bar settings the page chose, and the result boxes of the library's codes.
namespace BarcodePrinting {

// The symbologies in the order of the page's list.
enum Symbology { EAN8, EAN13, CODE39, CODE93, CODE128, PDF417, UPCA, UPCE, ITF, MSI, ISBN, PLESSEY, CODABAR };
inline constexpr int kSymbologyCount = CODABAR + 1;

// Whether `index` names one of the symbologies (-1 is "none selected").
bool isSymbology(int index);

// The data the list puts into the data field when the operator chooses a symbology; the
// PDF 417 sample is a sentence run through translation. Empty for no symbology.
QString sampleData(int index);

struct BarcodeJob
{
    int symbology = -1;
    int width = 1;    // 0 thin, 1 medium, 2 thick
    int position = 2; // readable characters: 0 none, 1 above, 2 below, 3 above and below
    int font = 1;     // 0 normal, 1 condensed
    QString data;     // as typed
};

struct Outcome
{
    bool refreshStatus = false; // run the post-command status check now
};

// The data as the single-byte text the library takes, or nothing when a character is
// outside Latin-1 or is NUL (the library's texts end at the first NUL).
std::optional<QByteArray> singleByteText(const QString &data);

// Data that cannot be single-byte text are refused with a box and nothing is sent. Otherwise
// TempCommandSet(0); on 1 the bar settings (height 162, the job's width, position and font,
// alignment 0) and the print operation of the symbology (PDF 417 with 4 columns, rows 3
// modules high, module 2 dots, error level 1). -1 and -2 are reported as they happen; any
// result but 0 leaves the temporary mode and asks for the status check; 0 is reported as a
// printing problem and leaves the mode as it is. With no symbology nothing is done.
Outcome print(PrinterLibrary &lib, const BarcodeJob &job, const FailureSink &report);

inline constexpr int kBarHeight = 162;
inline constexpr int kAlignment = 0;
inline constexpr int kPdf417Columns = 4;
inline constexpr int kPdf417RowHeight = 3;
inline constexpr int kPdf417ModuleWidth = 2;
inline constexpr int kPdf417ErrorLevel = 1;

inline constexpr char kPrintFailure[] = "Problem in the printing";
inline constexpr char kExecutionError[] = "Execution error";
inline constexpr char kInvalidParameter[] = "Invalid parameter";
inline constexpr char kNotSingleByte[] =
    "Barcode data may only hold Latin-1 (ISO 8859-1) characters; nothing was sent to the printer";
inline constexpr char kPdf417Sample[] = "Varnholt printers: a PDF 417 sample printed from the barcode page";

} // namespace BarcodePrinting
