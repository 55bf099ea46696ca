/*
 * Drives the two-state partial-cut button. press always parses the edit first. In Test mode it
 * sends the begin, body and end of the cut test with 100 ms waits. In Apply mode it range-checks
 * and sends the cut timing, and switches to Test only when the printer took it. Failures go to the
 * sink at once; the returned Press carries only the parse error or the request to clear the edit.
 */
#include "commands/CutAdjust.h"

#include "commands/CommandSet.h"
#include "core/Host.h"
#include "commands/IntegerText.h"
#include "core/PrinterLibrary.h"

QString CutAdjust::captionKey() const
{
    return m_mode == Test ? QStringLiteral("Test") : QStringLiteral("Apply");
}

CutAdjust::Press CutAdjust::press(const QString &editText, PrinterLibrary &lib, Host &host,
                                  const FailureSink &report)
{
    Press out;
    const auto tell = [&](const char *key) {
        if (report)
            report({QString::fromLatin1(key), QString()});
    };

    // Parsed even in Test mode, so a text that is not a whole number blocks the test too.
    const IntegerText::Result n = IntegerText::parse(editText);
    if (!n.ok) {
        out.parseError = n.error;
        return out;
    }

    if (m_mode == Test) {
        lib.ComandoTX(CommandSet::beginCutTest());
        host.wait(100);
        // Only the body's send is checked; the begin and end sends give no box.
        if (lib.ComandoTX(CommandSet::cutTestBody()) != 1)
            tell(Messages::kCommunicationError);
        host.wait(100);
        lib.ComandoTX(CommandSet::endCutTest());
        return out;
    }

    if (n.value < 0 || n.value > 100) {
        tell(kCutRangeMessage);
        out.clearEdit = true;
        return out;
    }
    if (lib.ComandoTX(CommandSet::partialCutTiming(n.value)) == 0) {
        // The printer never took the value: nothing to test yet.
        tell(Messages::kCommunicationError);
        return out;
    }
    m_mode = Test;
    return out;
}
