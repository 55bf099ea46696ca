/*
 * Wraps a serial device or pseudo-terminal descriptor as a Transport. adopt probes for modem
 * lines, applies raw 8N1 with the chosen handshake through configure, raises DTR and RTS where
 * modem lines exist and flushes both queues. configure can run again on an open port, and the
 * handshake it records in m_flow is what holdForHandshake checks before each chunk that
 * Transport::writeAll sends. The destructor waits a bounded time for queued output before the base
 * destructor closes the descriptor.
 */
#include "SerialTransport.h"

#include "Deadline.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace varnholt {

namespace {

// Any rate not listed, such as 14400, maps to B0, which isSupportedBaud and configure treat as
// unsupported.
speed_t speedFor(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

} // namespace

bool SerialTransport::isSupportedBaud(int baud)
{
    return speedFor(baud) != B0;
}

std::unique_ptr<SerialTransport> SerialTransport::adopt(int fd, const std::string& path, int baud, FlowControl flow,
                                                        std::string& error)
{
    std::unique_ptr<SerialTransport> transport(new SerialTransport(fd, path));
    int lines = 0;
    // Only a descriptor that answers TIOCMGET counts as having modem lines; a pseudo-terminal
    // fails it, so DTR is not raised and holdForHandshake lets writes through.
    transport->m_hasModemLines = ::ioctl(fd, TIOCMGET, &lines) == 0;
    // Returning nullptr destroys the transport, and the base destructor then closes fd.
    if (!transport->configure(baud, flow, error))
        return nullptr;
    if (transport->m_hasModemLines) {
        int raise = TIOCM_DTR | TIOCM_RTS;
        ::ioctl(fd, TIOCMBIS, &raise);
    }
    ::tcflush(fd, TCIOFLUSH);
    return transport;
}

SerialTransport::~SerialTransport()
{
    if (m_fd < 0)
        return;
    // Let queued output leave for a bounded time, then drop what is still queued, so that
    // closing a port whose printer holds the handshake never blocks. Output that has left is
    // never flushed: on a pseudo-terminal a flush would also drop what the other side has not
    // read yet (the last command before a close).
    Deadline deadline(m_closeDrainMs);
    int queued = 0;
    // Stops on a broken link, a failed TIOCOUTQ, an empty queue or the deadline, checking every 5
    // ms.
    while (!m_broken && ::ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !deadline.expired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // queued keeps its last reading; if TIOCOUTQ failed at once it is still 0 and nothing is
    // flushed.
    if (m_broken || queued > 0)
        ::tcflush(m_fd, TCOFLUSH);
}

bool SerialTransport::configure(int baud, FlowControl flow, std::string& error)
{
    termios tio{};
    if (::tcgetattr(m_fd, &tio) != 0) {
        error = m_description + " is not a serial port: " + std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    // Parity, two stop bits and size are cleared before CS8 is set, and both handshakes are
    // cleared before the chosen one is set, so a switch from RtsCts to XonXoff drops CRTSCTS.
    tio.c_cflag &= ~(CSTOPB | PARENB | CSIZE);
    tio.c_cflag |= CS8;
    tio.c_cflag &= ~CRTSCTS;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (flow == FlowControl::RtsCts)
        tio.c_cflag |= CRTSCTS;
    if (flow == FlowControl::XonXoff) {
        tio.c_iflag |= IXON | IXOFF;
        tio.c_cc[VSTART] = 0x11;
        tio.c_cc[VSTOP] = 0x13;
    }
    // With VMIN and VTIME 0 a read returns at once with whatever is waiting; all waiting is done
    // by poll in Transport.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedFor(baud);
    // Checked before tcsetattr, so an unsupported rate leaves the device settings and m_flow as
    // they were.
    if (speed == B0) {
        error = "Unsupported baud rate " + std::to_string(baud);
        return false;
    }
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        error = "Cannot configure " + m_description + ": " + std::strerror(errno);
        return false;
    }
    // m_flow changes only after the device accepted the settings.
    m_flow = flow;
    return true;
}

void SerialTransport::discardInput()
{
    ::tcflush(m_fd, TCIFLUSH);
    // tcflush drops the kernel input queue; the base call then reads and drops anything poll still
    // reports.
    Transport::discardInput();
}

bool SerialTransport::holdForHandshake(int timeoutMs)
{
    if (m_flow != FlowControl::DtrDsr || !m_hasModemLines)
        return true;
    Deadline deadline(timeoutMs);
    for (;;) {
        int lines = 0;
        // A failed TIOCMGET also counts as DSR raised, so losing the line state never stalls a
        // write.
        if (::ioctl(m_fd, TIOCMGET, &lines) != 0 || (lines & TIOCM_DSR))
            return true;
        if (deadline.expired())
            return false;
        // Sleeps at most 10 ms, and near the end 1 ms past the remaining time (4 ms left gives 5
        // ms), so the next pass sees the deadline expired.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10, deadline.remainingMs() + 1)));
    }
}

} // namespace varnholt
