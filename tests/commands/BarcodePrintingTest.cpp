// The barcode job over the recording library: what each library answer leads to (boxes,
// leaving the temporary mode, the status check), and data that cannot cross the library's
// single-byte interface, which must never reach it.
#include "TestSupport.h"
#include "commands/BarcodePrinting.h"

#include <gtest/gtest.h>

namespace {

using BarcodePrinting::BarcodeJob;

const QString kSet = "TempCommandSet(0)";
const QString kRestore = "TempCommandRestore()";

// A box as the page shows it, and how many library calls came before it.
struct Shown
{
    QString text;
    int callsBefore;
    bool operator==(const Shown &) const = default;
};

void PrintTo(const Shown &s, std::ostream *os) { *os << s.text.toStdString() << " @" << s.callsBefore; }

BarcodeJob job(int symbology, const QString &data)
{
    BarcodeJob j;
    j.symbology = symbology;
    j.data = data;
    return j;
}

TEST(BarcodeJob, LibraryAnswersDecideBoxesRestoreAndStatusCheck)
{
    const QString print = "ImprimeCodigoBarrasEAN13(123456789012) 31 32 33 34 35 36 37 38 39 30 31 32";
    const QString configure = "ConfiguraCodigoBarras(162, 1, 2, 1, 0)";
    const QString possibleCauses = "\nPossible causes: Printer is off, off-line or without paper";
    struct Case
    {
        const char *name;
        QList<int> set;    // TempCommandSet answers
        QList<int> result; // print operation answers
        QStringList calls;
        QList<Shown> boxes;
        bool statusCheck;
    };
    const Case cases[] = {
        {"printed", {1}, {1}, {kSet, configure, print, kRestore}, {}, true},
        // The box comes before the mode is left.
        {"execution error", {1}, {-1}, {kSet, configure, print, kRestore}, {{"Execution error", 3}}, true},
        {"invalid parameter", {1}, {-2}, {kSet, configure, print, kRestore}, {{"Invalid parameter", 3}}, true},
        {"communication failure while printing: the mode is not left", {1}, {0}, {kSet, configure, print},
         {{"Problem in the printing" + possibleCauses, 3}}, false},
        {"no temporary mode", {0}, {}, {kSet}, {{"Problem in the printing" + possibleCauses, 1}}, false},
        {"an unexpected mode answer: nothing printed, the mode left", {2}, {}, {kSet, kRestore}, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinterLibrary lib;
        lib.script("TempCommandSet", c.set);
        lib.script("ImprimeCodigoBarrasEAN13", c.result);
        QList<Shown> shown;
        const auto out = BarcodePrinting::print(lib, job(BarcodePrinting::EAN13, "123456789012"),
                                                [&](const Failure &f) { shown.append({f.text(), int(lib.calls.size())}); });
        EXPECT_EQ(trace(lib), c.calls);
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(out.refreshStatus, c.statusCheck);
    }
}

TEST(BarcodeJob, DataOutsideSingleByteTextIsRefusedBeforeAnythingIsSent)
{
    // Latin-1 letters are single bytes; anything beyond, or a NUL that would end the text
    // at the library's interface, is refused whole: never replaced, never shortened.
    const QString refused[] = {QString::fromUtf8("Caf\u00e9 \u20ac"), QString::fromUtf8("\u65e5\u672c"),
                               QString::fromUtf8("\U0001F600"), QString("AB") + QChar(0) + "CD"};
    for (const QString &data : refused) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_FALSE(BarcodePrinting::singleByteText(data).has_value());
        for (int s = 0; s < BarcodePrinting::kSymbologyCount; ++s) {
            RecordingPrinterLibrary lib;
            QStringList shown;
            const auto out = BarcodePrinting::print(lib, job(s, data), [&](const Failure &f) { shown << f.text(); });
            EXPECT_TRUE(lib.calls.isEmpty()) << s;
            EXPECT_EQ(shown, QStringList{"Invalid parameter\nBarcode data may only hold Latin-1 (ISO 8859-1) "
                                         "characters; nothing was sent to the printer"});
            EXPECT_FALSE(out.refreshStatus);
        }
    }

    // Latin-1 reaches the library as one byte per character.
    EXPECT_EQ(BarcodePrinting::singleByteText(QString::fromUtf8("Impress\u00e3o \u00ff")),
              QByteArray("Impress\xe3o \xff"));
    RecordingPrinterLibrary lib;
    BarcodePrinting::print(lib, job(BarcodePrinting::CODE128, QString::fromUtf8("a\u00e7\u00e3o")), [](const Failure &) {});
    ASSERT_EQ(lib.calls.size(), 4);
    EXPECT_EQ(lib.calls[2].bytes, QByteArray("a\xe7\xe3o"));
}

TEST(BarcodeJob, NoSymbologyDoesNothing)
{
    for (int s : {-1, BarcodePrinting::kSymbologyCount}) {
        RecordingPrinterLibrary lib;
        bool boxed = false;
        const auto out = BarcodePrinting::print(lib, job(s, "123"), [&](const Failure &) { boxed = true; });
        EXPECT_TRUE(lib.calls.isEmpty());
        EXPECT_FALSE(boxed);
        EXPECT_FALSE(out.refreshStatus);
        EXPECT_TRUE(BarcodePrinting::sampleData(s).isEmpty());
    }
}

} // namespace
