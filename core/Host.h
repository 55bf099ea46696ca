#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The seam between the pages and everything that would block or need a person:
// message boxes, file dialogs, prescribed waits and the hourglass cursor.
// Production shows real dialogs and really waits (keeping the window painted but
// taking no input); tests record the boxes, answer the dialogs and skip the waits
// while recording how long each would have been.
class Host
{
public:
    // Box kinds, in the order the message routine numbers them.
    // Plain: a box without icon (a notice in the application's own words).
    enum BoxType { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Plain = 4 };

    struct Box
    {
        QString caption;        // already translated
        QString text;           // already translated
        BoxType type = Error;
        int buttons = 0;        // QMessageBox::StandardButtons
        QStringList buttonTexts; // translated captions, in the order of `buttons` bits
        int helpContext = 0;
        QString fontFamily;      // empty: the platform's box font
        int fontPointSize = 0;   // 0: the platform's size
    };

    virtual ~Host() = default;

    // Shows a modal box and returns the QMessageBox::StandardButton pressed.
    virtual int showBox(const Box &box) = 0;
    // A fixed wait that belongs to the printer protocol.
    virtual void wait(int ms) = 0;
    // Open-file dialog: the chosen path, or an empty text on cancel.
    virtual QString openFileName(QWidget *parent, const QString &caption,
                                 const QString &directory, const QString &filter) = 0;
    // Hourglass on / off.
    virtual void setBusyCursor(bool busy) = 0;
};
