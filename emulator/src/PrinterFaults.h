#pragma once

namespace vprinter {

enum class PaperLevel { Ok, NearEnd, Out };

// Conditions injected from outside (control lines or tests): the printer's hardware state.
struct PrinterFaults
{
    bool coverOpen = false;
    PaperLevel paper = PaperLevel::Ok;
    bool offline = false;         // forced off-line
    bool cutterError = false;
    bool highTemperature = false;
    bool drawerHigh = false;      // drawer connector pin 3 level
    bool kanjiFonts = false;      // the printer has the kanji character sets
    bool poweredOn = true;

    bool operator==(const PrinterFaults &) const = default;
};

} // namespace vprinter
