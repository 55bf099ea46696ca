// The firmware update procedure over the recording library: the order of the calls, what
// each failure stops and what it still sends, the messages, and packages refused before
// anything reaches the printer.
#include "commands/FirmwareUpdate.h"
#include "core/Session.h"
#include "TestSupport.h"
#include "ZipBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace FirmwareUpdate;

namespace {

// Application data for a.bin, large enough to dominate the announced total: with version.ver's
// five bytes and b.elf's nine, a three-file package announces 5 + 70000 + 9 = 70014.
const std::string kAppData(70000, 'A');

// Each test gets its own temporary folder, recording library, recording host, session and
// progress; run() hands all of them to transfer(), so the calls, waits and boxes of one run stay
// in these members until a test clears them.
class FirmwareProcedure : public ::testing::Test
{
protected:
    // Builds the archive from the raw entries and writes it under the given name in the temporary
    // folder; a second package with the same name replaces the first.
    QString package(const std::vector<ziptest::RawEntry> &entries, const QString &name = "fw.zip")
    {
        return write(name, ziptest::zipOf(entries));
    }

    QString write(const QString &name, const std::string &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value; a failed open is reported and the path is still returned. WriteOnly on
        // a QFile truncates, so rewriting a name leaves no old bytes behind.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), qint64(bytes.size()));
        return path;
    }

    // version.ver, a.bin (deflated), b.elf, c.fnt.
    QString fourFiles()
    {
        // The boot file sits under app/ and the font under fonts/: the steps show the package path
        // kept on the local side, while b.elf is sent to flash/tmp/b.elf and c.fnt keeps its
        // folder. "\x7F" and "ELF boot" are separate literals so the hex escape ends after 7F
        // instead of swallowing the E; the entry is nine bytes, and the four files announce 5 +
        // 70000 + 9 + 4 = 70018.
        return package({ziptest::stored("version.ver", "1.2.3"), ziptest::deflated("a.bin", kAppData),
                        ziptest::stored("app/b.elf", "\x7F" "ELF boot"), ziptest::stored("fonts/c.fnt", "font")});
    }

    Request request(Mode mode, const QString &file)
    {
        // Every request uses the network connection to one fixed address, which is the argument
        // each IniciaPorta step shows, and unpacks into staging inside the temporary folder.
        Request r;
        r.mode = mode;
        r.file = file;
        r.connection.tipo = TipoInterface::Rede;
        r.connection.enderecoIp = "10.1.1.250";
        r.stagingPath = m_dir.filePath("staging");
        return r;
    }

    // The session was built in Inline mode, and the checks right after run() rely on every library
    // call having been recorded by the time it returns.
    Outcome run(const Request &r) { return transfer(m_lib, m_host, m_session, r, m_progress); }

    // The calls that matter to the update, in order: ports, transfer operations, the restart.
    QStringList steps() const
    {
        QStringList out;
        // The prefix ends in a slash, so removing it turns <staging>/app/b.elf into app/b.elf;
        // only the first argument of a send is shortened, and the target is shown as given.
        const QString staging = m_dir.filePath("staging") + "/";
        for (const RecordingPrinterLibrary::Call &c : m_lib.calls) {
            const QString n = c.name;
            // ComandoTX is kept only for these exact bytes, shown as Restart; every other recorded
            // call, such as GetProductCode, is dropped, and of the kept operations only the first
            // argument is shown.
            if (n == "ComandoTX" && c.bytes == hex("1D F8 46"))
                out << "Restart";
            else if (n == "QuorvaneSendFile")
                out << QString("Send(%1 -> %2)").arg(c.args[0].toString().remove(staging), c.args[1].toString());
            else if (n == "QuorvaneInitFilesTransmit" || n == "QuorvaneMountBootFile" || n == "QuorvaneEOT"
                     || n == "IniciaPorta" || n == "FechaPorta" || n == "AtualizaFirmware2" || n == "ForceUSBPortOpen")
                out << QString("%1(%2)").arg(n, c.args.isEmpty() ? QString() : c.args[0].toString());
        }
        return out;
    }

    // The steps from the announced total on.
    QStringList transferSteps() const
    {
        // Cuts the list at the first announced total, so the connect and port steps before it do
        // not matter; when no QuorvaneInitFilesTransmit was made, as after a failed connect, the
        // list is empty.
        const QStringList all = steps();
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all[i].startsWith("QuorvaneInitFilesTransmit"))
                return all.mid(i);
        return {};
    }

    QTemporaryDir m_dir;
    RecordingPrinterLibrary m_lib;
    RecordingHost m_host;
    // Declared after m_lib and m_host, which it is built from; members are constructed in
    // declaration order, so moving it above them would hand it objects not yet constructed.
    Session m_session{m_lib, m_host, PrinterThread::Mode::Inline};
    Progress m_progress;
};

} // namespace

TEST_F(FirmwareProcedure, PackageGoesFileByFileWithTheBootFileMountedAfterIt)
{
    const QString path = package({ziptest::stored("version.ver", "1.2.3"), ziptest::deflated("a.bin", kAppData),
                                  ziptest::stored("b.elf", "\x7F" "ELF boot")});
    // The port starts open, which is where the first FechaPorta in the expected steps comes from;
    // the image test shows the same leading close.
    m_session.portaAberta = true;

    const Outcome o = run(request(Mode::Package, path));

    EXPECT_TRUE(o.succeeded());
    EXPECT_EQ(o.result, 1);
    EXPECT_TRUE(o.portClosed);
    // Only version.ver, a.bin and b.elf count here: 5 + 70000 + 9 = 70014.
    const int total = 5 + int(kAppData.size()) + 9;
    EXPECT_EQ(steps(), QStringList({
                           "FechaPorta()",                                   // the open port closed
                           "FechaPorta()", "IniciaPorta(10.1.1.250)", "FechaPorta()", // plain open and close
                           "FechaPorta()", "IniciaPorta(10.1.1.250)",       // the transfer's connect
                           QString("QuorvaneInitFilesTransmit(%1)").arg(total),
                           "Send(a.bin -> a.bin)",
                           "Send(b.elf -> flash/tmp/b.elf)",
                           "QuorvaneMountBootFile(flash/tmp/b.elf)",
                           "QuorvaneEOT()",
                           "Restart",
                           "FechaPorta()",
                       }));
    // The transfer's connect detects the model (the product code is asked once).
    EXPECT_EQ(m_lib.count("GetProductCode"), 1);
    // The unpacked file the library was given holds the entry's data.
    QFile sent(m_dir.filePath("staging/a.bin"));
    // ASSERT so the content check is not tried on a file that did not open; the file is under
    // staging because the entries are unpacked there before each send.
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll().toStdString(), kAppData);
    EXPECT_EQ(m_progress.value(), 100);
    EXPECT_FALSE(m_progress.running());
    EXPECT_FALSE(m_session.portaAberta);

    // With false, a successful update shows no box at all; the table test below passes true and
    // gets the restart information box.
    report(m_host, o, false);
    EXPECT_TRUE(m_host.boxes.isEmpty()) << m_host.boxTexts().join(" | ").toStdString();
}

TEST_F(FirmwareProcedure, EachFailureStopsTheFilesAndStillEndsTheTransmission)
{
    const QString eot = "QuorvaneEOT()";
    const QString sendA = "Send(a.bin -> a.bin)", sendB = "Send(app/b.elf -> flash/tmp/b.elf)",
                  mountB = "QuorvaneMountBootFile(flash/tmp/b.elf)", sendC = "Send(fonts/c.fnt -> fonts/c.fnt)";
    // Four files: 5 + 70000 + 9 + 4 = 70018.
    const QString init = QString("QuorvaneInitFilesTransmit(%1)").arg(5 + int(kAppData.size()) + 9 + 4);
    // In every row the transfer ends with QuorvaneEOT, Restart and the closing FechaPorta,
    // whichever step failed; a failing send stops the files after it, and a failing boot-file send
    // also skips its mount. The expected result is the failing call's own code: {1, -3} lets a.bin
    // through and returns -3 for b.elf.
    const struct Row
    {
        const char *what;
        // Per operation, the results to return in call order; operations not listed act as
        // success, as the all-good row with an empty script shows.
        std::map<QString, QList<int>> script;
        QStringList transfer; // from the announced total on
        int result;
        QString message;
    } rows[] = {
        {"all good", {}, {init, sendA, sendB, mountB, sendC, eot, "Restart", "FechaPorta()"}, 1, ""},
        {"the total refused: no file goes",
         {{"QuorvaneInitFilesTransmit", {0}}}, {init, eot, "Restart", "FechaPorta()"}, 0, "Communication error"},
        {"first file refused", {{"QuorvaneSendFile", {-1}}}, {init, sendA, eot, "Restart", "FechaPorta()"}, -1,
         "Execution error"},
        {"boot file unreadable: not mounted, nothing after it", {{"QuorvaneSendFile", {1, -3}}},
         {init, sendA, sendB, eot, "Restart", "FechaPorta()"}, -3, "Read error"},
        {"last file not found", {{"QuorvaneSendFile", {1, 1, -2}}},
         {init, sendA, sendB, mountB, sendC, eot, "Restart", "FechaPorta()"}, -2, "File not found"},
        {"mount refused", {{"QuorvaneMountBootFile", {-1}}},
         {init, sendA, sendB, mountB, eot, "Restart", "FechaPorta()"}, -1, "Execution error"},
        {"connection lost at the mount", {{"QuorvaneMountBootFile", {0}}},
         {init, sendA, sendB, mountB, eot, "Restart", "FechaPorta()"}, 0, "Communication error"},
        {"end of transmission refused: nothing installed, no success",
         {{"QuorvaneEOT", {-1}}}, {init, sendA, sendB, mountB, sendC, eot, "Restart", "FechaPorta()"}, -1,
         "Execution error"},
        {"a code outside the table is still a failure", {{"QuorvaneSendFile", {2}}},
         {init, sendA, eot, "Restart", "FechaPorta()"}, 2, "Execution error"},
    };
    // Built once; each row reruns the same package after clearing the recorded calls and boxes.
    const QString path = fourFiles();
    for (const Row &row : rows) {
        m_lib.clear();
        m_host.clear();
        for (const auto &[op, results] : row.script)
            m_lib.script(op, results);
        const Outcome o = run(request(Mode::Package, path));
        EXPECT_EQ(transferSteps(), row.transfer) << row.what;
        EXPECT_EQ(o.result, row.result) << row.what;
        // Only 1 counts as success: 0, the negative codes and 2 all fail.
        EXPECT_EQ(o.succeeded(), row.result == 1) << row.what;
        EXPECT_TRUE(o.portClosed) << row.what;
        // With true, a success shows the restart information box; each failure shows one error box
        // with its code's message, and 2 gets the same message as -1.
        report(m_host, o, true);
        if (row.result == 1) {
            ASSERT_EQ(m_host.boxes.size(), 1) << row.what;
            EXPECT_EQ(m_host.boxes[0].type, Host::Information) << row.what;
            EXPECT_EQ(m_host.boxes[0].text, "The printer needs to be restarted.\n"
                                            "Please, power it off and power on again in order to proceed");
        } else {
            ASSERT_EQ(m_host.boxes.size(), 1) << row.what;
            EXPECT_EQ(m_host.boxes[0].type, Host::Error) << row.what;
            EXPECT_EQ(m_host.boxes[0].text, row.message) << row.what;
        }
    }
}

TEST_F(FirmwareProcedure, AConnectThatFailsSendsNothingAndReportsCommunicationError)
{
    // The plain open works, the transfer's own connect does not.
    m_lib.script("IniciaPorta", {1, 0});
    // The first IniciaPorta, the plain open, returns 1 and the second, the transfer's connect,
    // returns 0. The port starts closed here, so there is no leading FechaPorta, and after the
    // failed connect only a closing FechaPorta follows: no announced total, no EOT, no Restart.
    const Outcome o = run(request(Mode::Package, fourFiles()));
    EXPECT_EQ(steps(), QStringList({"FechaPorta()", "IniciaPorta(10.1.1.250)", "FechaPorta()", "FechaPorta()",
                                    "IniciaPorta(10.1.1.250)", "FechaPorta()"}));
    EXPECT_EQ(o.result, 0);
    report(m_host, o, false);
    EXPECT_EQ(m_host.boxTexts(), QStringList({"Communication error"}));
}

TEST_F(FirmwareProcedure, APackageOfVersionVerAloneIsNoSuccessEvenAfterASuccessfulUpdate)
{
    // A full update first, so the next run starts with progress at 100 and a success behind it.
    const Outcome before = run(request(Mode::Package, fourFiles()));
    ASSERT_TRUE(before.succeeded());
    // Only the recorded calls are cleared; the session and progress carry over from the first run.
    m_lib.clear();

    const Outcome o = run(request(Mode::Package, package({ziptest::stored("version.ver", "1.2.3")}, "only.zip")));
    // The total is version.ver's five bytes; no file is sent, yet EOT and Restart still go out.
    EXPECT_EQ(transferSteps(), QStringList({"QuorvaneInitFilesTransmit(5)", "QuorvaneEOT()", "Restart", "FechaPorta()"}));
    EXPECT_FALSE(o.succeeded());
    EXPECT_EQ(o.result, -1);
    // The progress left at 100 by the first run is back to 0.
    EXPECT_EQ(m_progress.value(), 0);
    report(m_host, o, false);
    EXPECT_EQ(m_host.boxTexts(), QStringList({"Execution error"}));
}

TEST_F(FirmwareProcedure, RefusedPackagesLeaveThePrinterAndTheConnectionAlone)
{
    ziptest::RawEntry badCrc = ziptest::stored("a.bin", "data");
    // Flips one bit so the stored checksum no longer matches the data.
    badCrc.crc ^= 1;
    ziptest::RawEntry bzip2 = ziptest::stored("a.bin", "data");
    // Method 12 is bzip2 in the ZIP format; the refusal names the entry.
    bzip2.method = 12;
    ziptest::RawEntry encrypted = ziptest::stored("a.bin", "data");
    // Bit 0 of the general-purpose flags marks an entry as encrypted in the ZIP format.
    encrypted.flags = 1;
    ziptest::RawEntry corrupt = ziptest::deflated("a.bin", std::string(1000, 'x'));
    // The same length, so the sizes in the headers still agree, but every byte of the deflate
    // stream becomes 0xFF.
    corrupt.data = std::string(corrupt.data.size(), '\xFF');
    const struct Row
    {
        const char *what;
        std::string bytes;
        QString message; // empty: "Execution error" in an information box
    } rows[] = {
        {"bzip2 entry", ziptest::zipOf({bzip2}), "Cannot process this file: a.bin "},
        {"encrypted entry", ziptest::zipOf({encrypted}), "Cannot process this file: a.bin "},
        {"corrupt deflate data", ziptest::zipOf({corrupt}), "Error"},
        {"zip-slip", ziptest::zipOf({ziptest::stored("a.bin", "x"), ziptest::stored("../../evil.bin", "x")}),
         "Unsafe file name in the firmware package: ../../evil.bin"},
        {"bad CRC", ziptest::zipOf({badCrc}), "Damaged file in the firmware package (checksum mismatch): a.bin"},
        {"not a ZIP archive", std::string("this is no archive"), ""},
        {"folders only", ziptest::zipOf({ziptest::folder("fonts/")}), ""},
    };
    // The port starts open; a refused package must not close it, so the call list has to stay
    // empty, without even a FechaPorta.
    m_session.portaAberta = true;
    for (const Row &row : rows) {
        m_lib.clear();
        m_host.clear();
        // Each row overwrites p.zip.
        const Outcome o = run(request(Mode::Package, write("p.zip", row.bytes)));
        EXPECT_TRUE(o.packageRefused) << row.what;
        EXPECT_FALSE(o.succeeded()) << row.what;
        EXPECT_FALSE(o.portClosed) << row.what;
        EXPECT_TRUE(m_lib.calls.isEmpty()) << row.what << ": " << trace(m_lib).join(" | ").toStdString();
        EXPECT_TRUE(m_session.portaAberta) << row.what;
        report(m_host, o, false);
        ASSERT_EQ(m_host.boxes.size(), 1) << row.what;
        if (row.message.isEmpty()) {
            EXPECT_EQ(m_host.boxes[0].type, Host::Information) << row.what;
            EXPECT_EQ(m_host.boxes[0].text, "Execution error") << row.what;
        } else {
            EXPECT_EQ(m_host.boxes[0].type, Host::Error) << row.what;
            EXPECT_EQ(m_host.boxes[0].text, row.message) << row.what;
        }
    }
    // A package that cannot be opened: the file-open error, nothing sent.
    m_lib.clear();
    m_host.clear();
    // Never written, so opening it fails before any library call.
    const QString missing = m_dir.filePath("missing.zip");
    const Outcome o = run(request(Mode::Package, missing));
    EXPECT_TRUE(o.packageRefused);
    EXPECT_TRUE(m_lib.calls.isEmpty());
    report(m_host, o, false);
    ASSERT_EQ(m_host.boxes.size(), 1);
    // Only the start is fixed; the text after it carries the file error.
    EXPECT_TRUE(m_host.boxes[0].text.startsWith("Cannot open file \"" + missing + "\". "))
        << m_host.boxes[0].text.toStdString();

    // Nothing was written beside the package and the staging folder.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"p.zip", "staging"}));
}

TEST_F(FirmwareProcedure, ImageGoesWholeToAtualizaFirmware2)
{
    // A non-ASCII letter and a space in the name check how the path reaches the library.
    const QString image = write("fírmware 2.bin", "VHFW image");
    // QFile::encodeName gives the path in the local file-system encoding; the bytes recorded for
    // AtualizaFirmware2 must match it.
    const QByteArray onDisk = QFile::encodeName(image);
    const struct Row
    {
        int code;
        QString message;
    } rows[] = {{1, ""}, {0, "Communication error"}, {-1, "Execution error"}, {-2, "File not found"},
                {-3, "Read error"}, {2, "Execution error"}};
    for (const Row &row : rows) {
        m_lib.clear();
        m_host.clear();
        // Reopened in each row because every run closes the port.
        m_session.portaAberta = true;
        // Image mode takes AtualizaFirmware2's code as the result: 1 shows no box, and 2 shows the
        // same message as -1.
        m_lib.script("AtualizaFirmware2", {row.code});
        const Outcome o = run(request(Mode::Image, image));
        // One connect and the whole image in one call: no plain open and close, no package steps
        // and no Restart, unlike Package mode.
        EXPECT_EQ(steps(), QStringList({"FechaPorta()", "FechaPorta()", "IniciaPorta(10.1.1.250)",
                                        "AtualizaFirmware2(" + image + ")", "FechaPorta()"}))
            << row.code;
        // indexOf finds the first AtualizaFirmware2, the only one these steps allow.
        EXPECT_EQ(m_lib.calls[m_lib.names().indexOf("AtualizaFirmware2")].bytes, onDisk);
        EXPECT_EQ(o.result, row.code);
        report(m_host, o, false);
        EXPECT_EQ(m_host.boxTexts(), row.message.isEmpty() ? QStringList() : QStringList({row.message})) << row.code;
    }
}

TEST_F(FirmwareProcedure, ReconnectionWaitsByModeAndForcesTheUsbPortOpen)
{
    // Both modes close the port and force the USB port open with 0; Package mode then waits eleven
    // times, QList<int>(11, 1000) being eleven entries of 1000, and Image mode waits once.
    prepareReconnect(m_lib, m_host, Mode::Package);
    EXPECT_EQ(steps(), QStringList({"FechaPorta()", "ForceUSBPortOpen(0)"}));
    EXPECT_EQ(m_host.waits, QList<int>(11, 1000));

    m_lib.clear();
    m_host.clear();
    prepareReconnect(m_lib, m_host, Mode::Image);
    EXPECT_EQ(steps(), QStringList({"FechaPorta()", "ForceUSBPortOpen(0)"}));
    EXPECT_EQ(m_host.waits, QList<int>({1000}));
}
