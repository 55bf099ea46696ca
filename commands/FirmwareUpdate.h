#pragma once

#include "commands/Conexao.h"

#include <QString>

#include <atomic>

class Host;
class PrinterLibrary;
class Session;

// The firmware update of the configuration page, without widgets: the transfer that runs as
// one job on the printer thread (the package unpacked and checked, the port reopened, the
// files or the image sent, the port closed), the messages of its end, and the steps before
// the reconnection.
namespace FirmwareUpdate {

// RX7300: a package of files (ZIP). RX7100 family: one image file (".bin").
enum class Mode { Package, Image };

// The progress of one update, shared by the printer thread and the window's thread. The
// library writes the value (0..100) with atomic stores while it sends; the window reads it
// with atomic loads on a timer. `running` is set for the whole of the transfer.
class Progress
{
public:
    // Where the library writes the progress.
    int *target() { return &m_value; }
    int value() const { return std::atomic_ref<int>(m_value).load(std::memory_order_acquire); }
    void reset() { std::atomic_ref<int>(m_value).store(0, std::memory_order_release); }

    bool running() const { return m_running.load(std::memory_order_acquire); }
    void setRunning(bool running) { m_running.store(running, std::memory_order_release); }

private:
    alignas(std::atomic_ref<int>::required_alignment) mutable int m_value = 0;
    std::atomic<bool> m_running{false};
};

// What the page collects before the job is posted.
struct Request
{
    Mode mode = Mode::Package;
    // The chosen file as the file chooser gave it.
    QString file;
    // How the printer is reached (the configuration page's choice).
    ParametrosConexao connection;
    // Where the package is unpacked (Package only).
    QString stagingPath;
};

struct Outcome
{
    // The package was refused before anything reached the printer; `packageMessage` says why
    // (an empty message: not a ZIP archive or no files in it, reported as "Execution error").
    bool packageRefused = false;
    QString packageMessage;
    // The transfer's result: 1 done, 0 communication failure, -1 execution failure, -2 file
    // not found, -3 read failure (the library's codes). Starts at -1 on every update, so an
    // update that sent nothing never reports success.
    int result = -1;
    // The update closed the printer port (the window shows the disconnected state).
    bool portClosed = false;

    bool succeeded() const { return !packageRefused && result == 1; }
};

// Waits before the reconnection of a successful update: 11 × 1000 ms after a package (the
// printer installs the files and restarts), 1000 ms after an image.
inline constexpr int kReconnectWaitMs = 1000;
inline constexpr int kPackageReconnectWaits = 11;
inline constexpr int kImageReconnectWaits = 1;

// The restart command sent after a package's end of transmission (also after a failure).
QByteArray restartCommand();

// The translation key of a transfer result's message; empty for success. A code outside the
// library's table is reported as "Execution error".
QString resultMessageKey(int result);

// The job. Package: unpacked and checked first, before any library call (a refused package
// leaves the connection as it was); then the open port closed, a plain open and close of the
// chosen interface, the connect with model detection, the announced total, every file but
// version.ver (the boot file mounted after each ELF file, nothing after a failed file), end
// of transmission and the restart command (also after a failure), and the port closed. Image:
// the open port closed, the connect, AtualizaFirmware2, the port closed. A connect that does
// not open the port sends nothing and gives 0. Shows no boxes.
Outcome transfer(PrinterLibrary &lib, Host &host, Session &session, const Request &request, Progress &progress);

// The messages of the end, on the operator's side: the package's refusal, or the result's
// message as an error box; after a success over Ethernet the restart notice.
void report(Host &host, const Outcome &outcome, bool ethernet);

// A job after a successful update, before the window reconnects: the port closed (whatever
// that gives), the waits of the mode, and ForceUSBPortOpen(0) whatever the interface.
void prepareReconnect(PrinterLibrary &lib, Host &host, Mode mode);

} // namespace FirmwareUpdate
