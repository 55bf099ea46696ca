#pragma once

#include "Page.h"

#include <QString>

namespace vprinter {

// Writes rendered pages to a folder as 0001.png, 0002.png, ... continuing after the
// highest number already there.
class PngPageWriter
{
public:
    explicit PngPageWriter(const QString &folder);

    bool isReady() const { return m_ready; }
    QString errorText() const { return m_error; }
    // Renders and writes the page; returns the file's path, empty on failure (errorText says why).
    QString write(const Page &page);

private:
    QString m_folder;
    QString m_error;
    int m_next = 1;
    bool m_ready = false;
};

} // namespace vprinter
