#pragma once

#include <functional>

// The progress window as a job that knows its own progress sees it: shown without its own
// animation, its bar set by the caller only, and closed by the caller only (reaching 100 does
// not close it). The main window stays disabled while it is shown.
//
// The application hands the page its progress window through these three calls; a page
// without them shows no progress window.
struct DrivenProgress
{
    std::function<void()> show;
    std::function<void(int)> setPosition;
    std::function<void()> close;

    explicit operator bool() const { return show && setPosition && close; }
};
