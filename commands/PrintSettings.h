#pragma once

#include "commands/Failure.h"

class Host;
class PrinterLibrary;

// The print group's Apply: intensity, paper width and priority, three independent unwrapped
// sends. A list index outside a command's range sends nothing for it. A send that returns 0
// is reported to `report` at once ("Impossible to set the ..." with the possible causes),
// then the Apply waits 100 ms and goes on. The status refresh follows (the page runs it).
namespace PrintSettings {

struct Selection
{
    int intensityIndex = 2; // 0 Low .. 4 Highest
    int widthIndex = -1;    // paper width list index (0..9), -1 none
    int priorityIndex = 0;  // 0 speed, 1 quality
};

// Returns how many of the three sends failed.
int apply(PrinterLibrary &lib, Host &host, const Selection &selection, const FailureSink &report);

inline constexpr char kIntensityFailure[] = "Impossible to set the intensity";
inline constexpr char kWidthFailure[] = "Impossible to set the width";
inline constexpr char kPriorityFailure[] = "Impossible to set the priority";

} // namespace PrintSettings
