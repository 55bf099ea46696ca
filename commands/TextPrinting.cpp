/*
 * Runs the text page's print, feed and cut jobs against the library, each returning an Outcome the
 * page acts on. Every job except printFile wraps its commands in TempCommandSet(0) and
 * TempCommandRestore. A chain result p carries each step's result into the next, and a step
 * guarded by p == 1 is skipped once an earlier one did not return 1.
 */
#include "commands/TextPrinting.h"

#include "commands/CommandSet.h"
#include "core/Host.h"
#include "core/PrinterLibrary.h"

namespace TextPrinting {

namespace {

Failure textFailure()
{
    return {QString::fromLatin1(kTextFailure), QString::fromLatin1(Messages::kPossibleCauses)};
}

} // namespace

Outcome printText(PrinterLibrary &lib, Host &host, const TextJob &job)
{
    namespace C = CommandSet;
    host.setBusyCursor(true);
    Outcome out;

    int p = lib.TempCommandSet(0);
    if (p == 1)
        p = lib.ComandoTX(C::selectCharacterTable(8));
    host.wait(10);
    // Only 0 stops here, and the temporary mode is not restored on this path.
    if (p == 0) {
        host.setBusyCursor(false);
        out.failure = textFailure();
        return out;
    }

    // Normal pitch goes out whenever the mode was entered; the rest only while p is 1.
    if (job.pitch == TextJob::Normal)
        p = lib.ComandoTX(C::pitchNormal());
    else if (job.pitch == TextJob::Condensed && p == 1)
        p = lib.ComandoTX(C::pitchCondensed());
    if ((job.doubleWidth || job.doubleHeight) && p == 1)
        p = lib.ComandoTX(C::printMode(job.doubleWidth, job.doubleHeight));
    if (job.bold && p == 1)
        p = lib.ComandoTX(C::boldOn());
    if (job.italic && p == 1)
        p = lib.ComandoTX(C::italicOn());
    if (job.underline && p == 1)
        p = lib.ComandoTX(C::underlineOn());
    if (job.quadruple && p == 1)
        p = lib.ComandoTX(C::quadrupleOn());

    if (p == 1) {
        // A line refused with 0 returns at once, skipping the closing commands and the restore.
        for (const QString &line : job.lines) {
            p = lib.ComandoTX(C::textLine(line));
            if (p == 0) {
                host.setBusyCursor(false);
                out.failure = textFailure();
                return out;
            }
        }
    }

    // Closing commands for what was switched on; their results do not count.
    if (job.bold)
        lib.ComandoTX(C::boldOff());
    if (job.quadruple)
        lib.ComandoTX(C::quadrupleOff());
    if (job.italic)
        lib.ComandoTX(C::italicOff());
    if (job.underline)
        lib.ComandoTX(C::underlineOff());
    // The double-size ends are chained through p, so a refusal here also leads to the failure
    // below.
    if (job.doubleWidth && p == 1)
        p = lib.ComandoTX(C::endDoubleWidth());
    if (job.doubleHeight && p == 1)
        p = lib.ComandoTX(C::endDoubleHeight());

    if (p == 1)
        lib.TempCommandRestore();
    else
        out.failure = textFailure(); // a formatting command was refused: the text is not printed as asked
    host.setBusyCursor(false);
    return out;
}

Outcome printFile(PrinterLibrary &lib, Host &host, const QByteArray &path)
{
    Outcome out;
    // Any result but 1 fails, and only then is the busy cursor switched off.
    if (lib.PrintFile(path) != 1) {
        host.setBusyCursor(false);
        out.failure = textFailure();
    }
    return out;
}

Outcome feed(PrinterLibrary &lib, Host &host)
{
    Outcome out;
    int p = lib.TempCommandSet(0);
    host.wait(100);
    if (p == 1)
        p = lib.ComandoTX(CommandSet::feed());
    // Any nonzero result succeeds, including a TempCommandSet result other than 1 that skipped the
    // feed command.
    if (p != 0) {
        lib.TempCommandRestore();
        out.refreshStatus = true;
    } else {
        out.failure = {QString::fromLatin1(kFeedFailure), QString::fromLatin1(Messages::kPossibleCauses)};
    }
    return out;
}

namespace {

Outcome cut(PrinterLibrary &lib, Host &host, int mode, bool waitAfter)
{
    Outcome out;
    int p = lib.TempCommandSet(0);
    if (p == 1)
        p = lib.AcionaGuilhotina(mode);
    // A result other than 0 or 1 gives neither a failure nor a status refresh.
    if (p == 0)
        out.failure = {QString::fromLatin1(kCutFailure), QString::fromLatin1(Messages::kCutPossibleCauses)};
    if (waitAfter)
        host.wait(400);
    if (p == 1) {
        lib.TempCommandRestore();
        out.refreshStatus = true;
    }
    return out;
}

} // namespace

Outcome partialCut(PrinterLibrary &lib, Host &host, bool parallelInterface)
{
    // Mode 0; only the parallel interface waits 400 ms after the cut.
    return cut(lib, host, 0, parallelInterface);
}

Outcome totalCut(PrinterLibrary &lib, Host &host)
{
    return cut(lib, host, 1, false);
}

bool printEnabled(bool fileMode, const QString &fileName, const QString &text)
{
    // Only the file name is trimmed, so a text of spaces alone still enables printing.
    return fileMode ? !fileName.trimmed().isEmpty() : !text.isEmpty();
}

} // namespace TextPrinting
