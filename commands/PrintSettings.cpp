/*
 * Sends the print group's chosen settings one by one through a shared local send step and counts
 * the sends the printer refused; each refusal is reported at once and does not stop the others.
 */
#include "commands/PrintSettings.h"

#include "commands/CommandSet.h"
#include "core/Host.h"
#include "core/PrinterLibrary.h"

namespace PrintSettings {

int apply(PrinterLibrary &lib, Host &host, const Selection &selection, const FailureSink &report)
{
    int failures = 0;
    // Only a ComandoTX result of 0 counts as a failure, and the 100 ms pause happens only after a
    // failure.
    const auto send = [&](const QByteArray &bytes, const char *failureKey) {
        if (lib.ComandoTX(bytes) != 0)
            return;
        ++failures;
        if (report)
            report({QString::fromLatin1(failureKey), QString::fromLatin1(Messages::kPossibleCauses)});
        host.wait(100);
    };

    if (selection.intensityIndex >= 0 && selection.intensityIndex <= 4)
        send(CommandSet::printIntensity(selection.intensityIndex), kIntensityFailure);
    if (selection.widthIndex >= 0 && selection.widthIndex <= 9)
        send(CommandSet::paperWidth(selection.widthIndex), kWidthFailure);
    if (selection.priorityIndex == 0 || selection.priorityIndex == 1)
        send(CommandSet::printPriority(selection.priorityIndex), kPriorityFailure);
    return failures;
}

} // namespace PrintSettings
