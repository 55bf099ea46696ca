#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class Host;
class PrinterLibrary;

// The jobs of the "Bitmap & Logo" page: a picture, non-volatile logos by number, the
// downloaded logo, the logo upload and the erasing of the non-volatile logos; and the
// widget-free checks of the logo slots (sizes, texts).
namespace ImagePrinting {

// The print result code's box text (a translation key), or nullptr when the code shows none
// (1 and unknown codes).
const char *resultText(int code);

struct BitmapJob
{
    QByteArray path;          // the file system's bytes of the chosen file
    bool landscape = true;    // "Paisagem" (1) / "Retrato" (0)
    bool transform = false;   // "Habilitar transformação"
    bool custom = false;      // "Personalizado" (else fit to the page)
    int width = 100;          // percent
    int height = 100;         // percent
    int rotation = 0;         // degrees
    bool floydSteinberg = false;
};

struct PrintOutcome
{
    int result = 0;             // the print result code
    bool refreshStatus = false; // the post-command status check follows
};

// Hourglass on for the job, off before returning. TempCommandSet(0); SelectDithering; with
// the transformation on and the temporary mode ready, ImprimeBmpEspecial (custom sizes, or
// -1, -1, 0 to fit the page), otherwise ImprimeBitmap with the format. On 1: TempCommandRestore
// and the status check; after a failure the temporary mode is not left.
PrintOutcome printBitmap(PrinterLibrary &lib, Host &host, const BitmapJob &job);

// Hourglass as above. TempCommandSet(0); PrintNVBitmap(n, 0) for every n of `logos` (1..7,
// ascending) with 400 ms after logo 1 and 200 ms after the others. The result is 1 when every
// logo printed, else the code of the first that failed. On 1 the paper is fed.
PrintOutcome printNvLogos(PrinterLibrary &lib, Host &host, const QList<int> &logos);
// Hourglass as above. TempCommandSet(0); PrintDLBitmap(0); on 1 the paper is fed.
PrintOutcome printDlLogo(PrinterLibrary &lib, Host &host);

// Which slot files the library finds (VerifyFileExist not 0), one answer per path.
QList<bool> filesFound(PrinterLibrary &lib, const QList<QByteArray> &paths);

// Second half of the upload, after the size check passed and the progress window has run:
// wait 500 ms, define (NV: all paths in one DefineNVBitmap(n, paths, 6); DL: DefineDLBitmap of
// the first), wait 3000 ms, TempCommandRestore. Returns the definition's result code.
int defineLogos(PrinterLibrary &lib, Host &host, bool nonVolatile, const QList<QByteArray> &paths);

// The sizes of the slot files added up in 64 bits. A file that cannot be opened stops the
// sum: `unreadable` names it and `error` says why.
struct SizeSum
{
    qint64 total = 0;
    QString unreadable;
    QString error;
    bool ok() const { return unreadable.isEmpty(); }
};
SizeSum sumSizes(const QStringList &paths);

// The box of a sum above the limit ("The files have more than" + KiB + " " + "kb, Remove one
// or more files.", translated), or an empty text when the sum fits (equal fits).
QString sizeLimitText(qint64 sum, qint64 maxBytes);
// "<position> of <total>" with the translated "of".
QString positionText(int position, int total);

// Chooser filters: the bitmaps first, then every picture the library prints.
inline constexpr char kPictureFilter[] =
    "Bitmaps (*.bmp)|*.bmp|Images (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png";

inline constexpr char kNoImageLoaded[] = "No image loaded";
inline constexpr char kNoImageSelected[] = "No image selected";
inline constexpr char kNoLogoSelected[] = "No logo selected for printing";
inline constexpr char kNoLogoLoaded[] = "No logo loaded";
inline constexpr char kNoMoreLogos[] = "It is not possible to add more logos";
inline constexpr char kCommunicationProblem[] = "Communication problem";

} // namespace ImagePrinting
