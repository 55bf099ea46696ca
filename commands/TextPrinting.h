#pragma once

#include "commands/Failure.h"

#include <QByteArray>
#include <QStringList>

class Host;
class PrinterLibrary;

// The text page's jobs: formatted text, a text file, feed, partial and total cut.
// Each returns what failed (empty Failure on success) and whether the status refresh
// follows; the page shows the box and runs the refresh.
namespace TextPrinting {

struct TextJob
{
    enum Pitch { Normal, Elite, Condensed };
    Pitch pitch = Normal;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool doubleWidth = false;
    bool doubleHeight = false;
    bool quadruple = false;
    // The page's "formatted text" switch: it only makes the formatting controls usable;
    // the bytes sent depend on the options above alone.
    bool formatted = false;
    QStringList lines; // one printer line per entry, sent as UTF-8
};

struct Outcome
{
    Failure failure;
    bool refreshStatus = false; // run the post-command status check now
};

// Hourglass on for the job, off before returning. Under TempCommandSet(0): character table
// 8 (then 10 ms), pitch, print mode, bold, italic, underline, quadruple, each line + 0A,
// then the closing commands and TempCommandRestore. A failure anywhere leaves the
// temporary mode and gives "Problem in the printing of the text".
Outcome printText(PrinterLibrary &lib, Host &host, const TextJob &job);
// PrintFile with the already converted file name, no temporary mode.
Outcome printFile(PrinterLibrary &lib, Host &host, const QByteArray &path);
// TempCommandSet(0), wait 100 ms, feed; restore and status refresh unless the result is 0.
Outcome feed(PrinterLibrary &lib, Host &host);
// TempCommandSet(0), AcionaGuilhotina(0 partial / 1 total); the partial cut waits 400 ms
// on the parallel interface, success or not; restore and status refresh on 1.
Outcome partialCut(PrinterLibrary &lib, Host &host, bool parallelInterface);
Outcome totalCut(PrinterLibrary &lib, Host &host);

// "Imprimir" is usable: in file mode when the trimmed file name is not empty, otherwise
// when the text is not empty.
bool printEnabled(bool fileMode, const QString &fileName, const QString &text);

inline constexpr char kTextFailure[] = "Problem in the printing of the text";
inline constexpr char kFeedFailure[] = "Problem in the feed";
inline constexpr char kCutFailure[] = "Failed to perform a paper cut";
inline constexpr char kFileFilter[] = "(*.txt)|*.txt|(*.*)|*.*";

} // namespace TextPrinting
