#pragma once

#include "commands/Failure.h"

#include <QString>

class Host;
class PrinterLibrary;

// The partial-cut adjustment's button: in Apply mode it sends the typed cut timing
// (0..100) and turns into Test; in Test mode it runs the cut test and stays Test. Any
// change of the edit returns it to Apply, so a test is offered only for the value last
// applied.
class CutAdjust
{
public:
    enum Mode { Apply = 0, Test = 1 }; // the button's tag

    struct Press
    {
        QString parseError;      // not a whole number: show it; nothing sent, mode unchanged
        bool clearEdit = false;  // out of range: empty the edit and focus it
    };

    Mode mode() const { return m_mode; }
    // Caption key of the button: "Apply" or "Test".
    QString captionKey() const;

    // The edit changed.
    void editChanged() { m_mode = Apply; }
    // The button was pressed with the edit's text. Message boxes ("The value must be
    // between 0 and 100", "Communication Error") go to `report` where they happen.
    Press press(const QString &editText, PrinterLibrary &lib, Host &host, const FailureSink &report);

private:
    Mode m_mode = Apply;
};

inline constexpr char kCutRangeMessage[] = "The value must be between 0 and 100";
