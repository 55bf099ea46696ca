/*
 * Saves rendered pages as numbered PNG files in a folder. The constructor creates the folder when
 * needed and starts numbering after the highest existing name of four or more digits. write
 * renders a page and saves it under the next number.
 */
#include "PngPageWriter.h"

#include "PageRenderer.h"

#include <QDir>
#include <QImageWriter>
#include <QRegularExpression>

namespace vprinter {

PngPageWriter::PngPageWriter(const QString &folder)
    : m_folder(folder)
{
    QDir dir(folder);
    if (!dir.exists() && !QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create folder %1").arg(folder);
        return;
    }
    // Only names like 0007.png or 12345.png count; with 0003.png and 0010.png present, the next
    // file is 0011.png.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4,})\\.png$"));
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            m_next = std::max(m_next, m.captured(1).toInt() + 1);
    }
    m_ready = true;
}

QString PngPageWriter::write(const Page &page)
{
    if (!m_ready)
        return {};
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1.png").arg(m_next, 4, 10, QLatin1Char('0')));
    const QImage image = PageRenderer::render(page);
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
        return {};
    }
    // The number advances only after a successful write, so a failed page leaves its name free for
    // the next attempt.
    ++m_next;
    return path;
}

} // namespace vprinter
