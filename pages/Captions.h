#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The caption table of the main window: which control of which page shows which English
// text, and the routine that writes the active language's texts over a window.
namespace Captions {

struct Row
{
    const char *page;    // class of the page (or window) holding the control
    const char *control; // the control's objectName
    const char *key;     // English text, the language table's key
};

// Every row, in the order the routine writes them.
const QList<Row> &rows();

// Every key the routine may ask for: the rows', the list items', the state captions' and
// the barcode page's PDF 417 sample sentence.
QStringList keys();

// The PDF 417 sample sentence, as a key of the language table.
inline constexpr char kPdf417Sample[] = "Varnholt printers print two-dimensional barcodes";

// Writes the active language's captions over `window` and every page inside it: each row,
// the translated list items (keeping the selected positions), the captions that depend on
// a state (status monitoring, drawer monitoring, cut-adjust mode, logo position), and the
// texts that show a placeholder until the operator chooses something (no firmware, no
// image, the PDF 417 sample); those keep what the operator chose.
void apply(QWidget *window);

} // namespace Captions
