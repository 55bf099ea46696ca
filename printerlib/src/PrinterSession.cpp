/*
 * Keeps one printer connection for the C interface and runs its commands. iniciaPorta turns a port
 * name into an Endpoint: a TCP address, a COM or Zigbee number resolved through PortDirectory, a
 * /dev/usb/lp device, or an LPT device. It opens a Transport and remembers the endpoint so ready()
 * can reopen it after the link is lost. Commands that expect a reply go through request, which is
 * followed by readExact or readAtLeast and then replyComplete, and each such call gets a deadline
 * of four read timeouts. m_lateReply records whether a reply may still be arriving, so
 * beginExchange can leave that reply behind before the next exchange. Failures store their text
 * through fail, which returns 0.
 */
#include "PrinterSession.h"

#include "Deadline.h"
#include "DeviceTransport.h"
#include "PathArgument.h"
#include "TcpTransport.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varnholt {

namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr std::size_t kMaxProductName = 80;
// USB printers are looked for as /dev/usb/lp0 to /dev/usb/lp15.
constexpr int kUsbPrinterSlots = 16;
constexpr std::size_t kFileChunk = 64 * 1024;

// Reads at most 64 bytes and returns an empty string on any failure. Trailing whitespace such as a
// sysfs newline is dropped.
std::string readSmallFile(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (n > 0)
        text.assign(buffer, static_cast<std::size_t>(n));
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// The whole text must be one to four hex digits, so "1A2B" gives 0x1A2B while "", "12345" and
// "12G" give nothing.
std::optional<unsigned> hex16(std::string_view s)
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    if (s.empty() || s.size() > 4 || ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

} // namespace

// By default the session scans the system's serial devices; the same scanner is handed to every
// PortDirectory the session creates.
PrinterSession::PrinterSession() : m_scanner(&PortDirectory::scanSystem) {}

PrinterSession::~PrinterSession() = default;

// Returning 0 lets callers write return fail(...) for the interface's failure code, or fail(...)
// != 0 where a bool is needed.
int PrinterSession::fail(std::string message)
{
    m_lastError = std::move(message);
    return 0;
}

std::string PrinterSession::permissionText(const std::string& path) const
{
    std::string groupName;
    struct stat st{};
    // The device's own group is named unless it is root's group or cannot be found. Then the name
    // guesses dialout for tty devices and lp for others, so /dev/ttyUSB0 owned by root gives
    // dialout.
    if (::stat(path.c_str(), &st) == 0 && st.st_gid != 0) {
        if (const struct group* g = ::getgrgid(st.st_gid))
            groupName = g->gr_name;
    }
    if (groupName.empty())
        groupName = path.find("tty") != std::string::npos ? "dialout" : "lp";
    return "Permission denied opening " + path + ": add your user to group " + groupName
         + " (or install the udev rule 60-varnholt-printers.rules) and log in again";
}

std::unique_ptr<Transport> PrinterSession::openEndpoint(const Endpoint& endpoint, bool parallel, std::string& error,
                                                        int& errorNumber)
{
    errorNumber = 0;
    if (endpoint.kind == Endpoint::Kind::Tcp)
        return TcpTransport::connect(endpoint.host, endpoint.port, m_config.timeouts().openMs, error);

    // Opened once (a second open and close would drop DTR on a real serial port).
    // Printer devices that cannot be read fall back to write-only; a unidirectional
    // parallel port is opened write-only from the start.
    const bool wantRead = !(parallel && m_unidirectional);
    // O_NONBLOCK keeps the open from waiting on a serial line, and O_NOCTTY keeps a terminal
    // device from becoming the process's controlling terminal.
    const int common = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(endpoint.path.c_str(), (wantRead ? O_RDWR : O_WRONLY) | common);
    // This is decided before the fallback, so a descriptor from the write-only retry is never
    // marked readable.
    bool readable = wantRead && fd >= 0;
    if (fd < 0 && wantRead && (errno == EINVAL || errno == EROFS || errno == EPERM || errno == EACCES)) {
        const int firstError = errno;
        fd = ::open(endpoint.path.c_str(), O_WRONLY | common);
        // When the retry fails too, errno goes back to the first error so the message describes
        // the read-write attempt.
        if (fd < 0)
            errno = firstError;
    }
    if (fd < 0) {
        errorNumber = errno;
        error = "Cannot open " + endpoint.path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::isatty(fd)) {
        // Serial ports, CDC-ACM ports, pseudo-terminals: raw mode, baud and handshake.
        if (!readable && wantRead) {
            ::close(fd);
            errorNumber = EACCES;
            error = "Cannot open " + endpoint.path + " for reading and writing";
            return nullptr;
        }
        auto serial = SerialTransport::adopt(fd, endpoint.path, m_baud, m_flow, error);
        if (serial)
            serial->setCloseDrainMs(m_config.timeouts().writeMs);
        return serial;
    }
    // Anything that is not a terminal (USB or parallel printer devices) is used as a plain device,
    // and its readability is passed along.
    return DeviceTransport::adopt(fd, endpoint.path, readable);
}

std::unique_ptr<Transport> PrinterSession::openUsb(std::string& error, Endpoint& used)
{
    std::vector<Endpoint> candidates;
    auto lp = [](int index) {
        Endpoint e;
        e.kind = Endpoint::Kind::Device;
        e.path = "/dev/usb/lp" + std::to_string(index);
        return e;
    };
    // The candidates go in this order: a forced slot n opens lp(n-1) only; otherwise a configured
    // USB endpoint is tried alone; otherwise the detected slot is tried first and then every other
    // slot.
    if (m_forcedUsbIndex > 0) {
        candidates.push_back(lp(m_forcedUsbIndex - 1));
    } else if (m_config.usb()) {
        candidates.push_back(*m_config.usb());
    } else {
        if (m_detectedUsbIndex >= 0)
            candidates.push_back(lp(m_detectedUsbIndex));
        for (int i = 0; i < kUsbPrinterSlots; ++i) {
            if (i != m_detectedUsbIndex)
                candidates.push_back(lp(i));
        }
    }
    std::string permissionError;
    std::string lastError;
    for (const Endpoint& candidate : candidates) {
        // Missing device nodes are skipped only when there are several candidates, so a single
        // forced or configured path still reports its own open error.
        if (candidate.kind == Endpoint::Kind::Device && ::access(candidate.path.c_str(), F_OK) != 0
            && candidates.size() > 1)
            continue;
        int errorNumber = 0;
        std::string e;
        if (auto t = openEndpoint(candidate, false, e, errorNumber)) {
            used = candidate;
            return t;
        }
        // The first permission failure wins over any other error, because it tells the user what
        // to change.
        if (errorNumber == EACCES || errorNumber == EPERM) {
            if (permissionError.empty())
                permissionError = permissionText(candidate.path);
        } else {
            lastError = e;
        }
    }
    if (!permissionError.empty())
        error = permissionError;
    else if (!lastError.empty())
        error = lastError;
    else
        error = "No USB printer found (no /dev/usb/lp* device)";
    return nullptr;
}

int PrinterSession::iniciaPorta(const char* port)
{
    // All state is cleared first, so a failed call leaves no port open and no old late reply
    // pending.
    m_transport.reset();
    m_portName.reset();
    m_noReopenBefore = {};
    m_lateReply = LateReply::None;
    if (!port)
        return fail("No port name given");
    // The configuration is read again on each open, so edits apply without restarting the caller.
    m_config = Config::load();

    std::string error;
    auto name = PortName::parse(port, error);
    if (!name)
        return fail(error);

    Endpoint endpoint;
    bool parallel = false;
    std::unique_ptr<Transport> transport;
    int errorNumber = 0;
    switch (name->kind) {
    case PortName::Kind::Network:
        endpoint = name->network;
        transport = openEndpoint(endpoint, false, error, errorNumber);
        break;
    case PortName::Kind::Com:
    // A Zigbee name opens the serial port of its radio modem, found by its COM number like a plain
    // COM port.
    case PortName::Kind::Zigbee: {
        PortDirectory directory(m_config, m_scanner);
        const auto resolved = directory.resolve(name->number);
        if (!resolved)
            return fail("COM" + std::to_string(name->number) + " does not exist");
        endpoint = *resolved;
        transport = openEndpoint(endpoint, false, error, errorNumber);
        break;
    }
    case PortName::Kind::Usb:
        transport = openUsb(error, endpoint);
        break;
    case PortName::Kind::Lpt:
        parallel = true;
        if (auto configured = m_config.lpt(name->number)) {
            endpoint = *configured;
        } else {
            endpoint.kind = Endpoint::Kind::Device;
            // Without a configured lptN endpoint, LPT1 maps to /dev/lp0, LPT2 to /dev/lp1, and so
            // on.
            endpoint.path = "/dev/lp" + std::to_string(name->number - 1);
        }
        transport = openEndpoint(endpoint, true, error, errorNumber);
        break;
    }
    if (!transport) {
        // An open refused for permission gets the advice text in place of the plain error.
        if (errorNumber == EACCES || errorNumber == EPERM)
            error = permissionText(endpoint.path);
        return fail(error);
    }
    // The session state is committed only after the transport opened.
    m_transport = std::move(transport);
    m_portName = name;
    m_endpoint = endpoint;
    m_endpointParallel = parallel;
    m_lastError.clear();
    return 1;
}

int PrinterSession::fechaPorta()
{
    // The endpoint is kept, but with no port name ready() refuses every call until iniciaPorta is
    // called again.
    m_transport.reset();
    m_portName.reset();
    m_lateReply = LateReply::None;
    return 1;
}

int PrinterSession::configuraTaxaSerial(int baud)
{
    if (!SerialTransport::isSupportedBaud(baud))
        return fail("Unsupported baud rate " + std::to_string(baud));
    // The rate is stored even with no port open, because openEndpoint applies it to the next
    // serial port opened. An open serial port is reconfigured at once.
    m_baud = baud;
    if (auto* serial = dynamic_cast<SerialTransport*>(m_transport.get())) {
        std::string error;
        if (!serial->configure(m_baud, m_flow, error))
            return fail(error);
    }
    return 1;
}

int PrinterSession::configFlowControl(int code)
{
    if (code < 0 || code > 3)
        return fail("Unknown flow-control code " + std::to_string(code));
    // The codes 0..3 map directly onto FlowControl, which is applied now to an open serial port or
    // later at the next open.
    m_flow = static_cast<FlowControl>(code);
    if (auto* serial = dynamic_cast<SerialTransport*>(m_transport.get())) {
        std::string error;
        if (!serial->configure(m_baud, m_flow, error))
            return fail(error);
    }
    return 1;
}

int PrinterSession::forceUnidirectional(int on)
{
    // This takes effect at the next LPT open, which then opens write-only, and at once in
    // repliesPossible and canRead.
    m_unidirectional = on != 0;
    return 1;
}

int PrinterSession::getParallelMode()
{
    if (!m_transport || !m_portName || m_portName->kind != PortName::Kind::Lpt || m_unidirectional)
        return 0;
    // A prefix test: only an open /dev/lp* device can be asked about its parallel port.
    if (m_endpoint.kind != Endpoint::Kind::Device || m_endpoint.path.rfind("/dev/lp", 0) != 0)
        return 0;
    // The ppdev node follows the LPT number, so LPT1 is /dev/parport0.
    const std::string ppdev = "/dev/parport" + std::to_string(m_portName->number - 1);
    const int fd = ::open(ppdev.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 2; // the lp driver reads back in nibble mode
    unsigned int modes = 0;
    const bool known = ::ioctl(fd, PPGETMODES, &modes) == 0;
    ::close(fd);
    // 1 is returned only when the port reports EPP support; an ioctl failure counts as nibble
    // mode.
    return known && (modes & PARPORT_MODE_EPP) ? 1 : 2;
}

int PrinterSession::setPaperWidth(int mm)
{
    if (mm < 40 || mm > 120)
        return fail("Unsupported paper width " + std::to_string(mm) + " mm");
    m_paperWidthMm = mm;
    return 1;
}

int PrinterSession::configuraModeloImpressora(int model)
{
    if (model < 5 || model > 7)
        return fail("Unknown printer model code " + std::to_string(model));
    m_model = model;
    return 1;
}

int PrinterSession::forceUsbPortOpen(int n)
{
    // Slot 0 clears the forced choice and the detected slot; 1..16 selects /dev/usb/lp(n-1), so 3
    // selects lp2.
    if (n < 0 || n > kUsbPrinterSlots)
        return fail("No USB printer slot " + std::to_string(n));
    m_forcedUsbIndex = n;
    if (n == 0)
        m_detectedUsbIndex = -1;
    return 1;
}

int PrinterSession::updateUsbDevice(const char* deviceCode)
{
    if (!deviceCode)
        return fail("No USB device code given");
    std::string code(deviceCode);
    for (char& c : code)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    m_config = Config::load();
    std::optional<unsigned> vendor;
    std::optional<unsigned> product;
    // VARNHOLT stands for the vendor id in the configuration; any other code is VVVV or VVVV:PPPP
    // in hex, and a bad product part makes the whole code invalid.
    if (code == "VARNHOLT") {
        vendor = m_config.vendorId();
    } else {
        const auto colon = code.find(':');
        vendor = hex16(std::string_view(code).substr(0, colon));
        if (colon != std::string::npos) {
            product = hex16(std::string_view(code).substr(colon + 1));
            if (!product)
                vendor.reset();
        }
    }
    if (!vendor)
        return fail("Unknown USB device code \"" + std::string(deviceCode) + "\" (use VARNHOLT, VVVV or VVVV:PPPP)");

    // Cleared first, so a search that finds nothing leaves openUsb without a detected slot.
    m_detectedUsbIndex = -1;
    for (int i = 0; i < kUsbPrinterSlots; ++i) {
        // The idVendor and idProduct files are read from the USB device above each lpN class
        // entry. The first slot that matches becomes the slot openUsb tries first.
        const std::string base = "/sys/class/usbmisc/lp" + std::to_string(i) + "/device/../";
        const auto v = hex16(readSmallFile(base + "idVendor"));
        if (!v || *v != *vendor)
            continue;
        if (product) {
            const auto p = hex16(readSmallFile(base + "idProduct"));
            if (!p || *p != *product)
                continue;
        }
        m_detectedUsbIndex = i;
        return 1;
    }
    char text[16];
    // The vendor id is printed as four upper-case hex digits, so 0x1A appears as 001A.
    std::snprintf(text, sizeof text, "%04X", *vendor);
    return fail(std::string("No USB printer of vendor ") + text + " is connected");
}

int PrinterSession::foundSerialVirtual(char* buffer, int mode)
{
    if (!buffer)
        return fail("No buffer given");
    if (mode != 0 && mode != 1)
        return fail("Unknown listing mode " + std::to_string(mode));
    m_config = Config::load();
    PortDirectory directory(m_config, m_scanner);
    // Mode 1 lists every COM port and mode 0 only the printer's own virtual ports. An empty list
    // returns 0 without setting an error text.
    const auto ports = mode == 1 ? directory.allPorts() : directory.printerPorts();
    if (ports.empty())
        return 0;
    const std::size_t room = std::strlen(buffer);
    std::size_t used = 0;
    for (const auto& port : ports) {
        const std::string line = "COM" + std::to_string(port.number) + "\r\n";
        // Each port is one "COMn\r\n" line, and the listing stops before a line that would not
        // fit.
        if (used + line.size() > room)
            break;
        std::memcpy(buffer + used, line.data(), line.size());
        used += line.size();
    }
    if (used == 0)
        return fail("The buffer is too small for the port names");
    // A terminator follows the lines only when room is left.
    if (used < room)
        buffer[used] = '\0';
    return 1;
}

Transport* PrinterSession::ready(bool lookForClose)
{
    if (!m_transport || !m_portName) {
        fail("No printer port is open");
        return nullptr;
    }
    // A printer that closed an idle connection is noticed here, before anything is
    // written into a connection nobody reads any more.
    if (lookForClose)
        m_transport->checkPeer();
    if (m_transport->broken()) {
        // The printer went away (network printer restarted, cable pulled): one bounded
        // attempt to reach it again on the same endpoint. After a failed attempt, calls fail
        // at once for a while, so a printer that stays away never stalls every call.
        const auto now = std::chrono::steady_clock::now();
        // Within retryMs of a failed reopen, calls fail at once instead of trying again; with
        // retryMs 2000, calls in the next 2 s fail immediately.
        if (now < m_noReopenBefore) {
            fail("The connection to the printer was lost");
            return nullptr;
        }
        std::string error;
        int errorNumber = 0;
        // The stored endpoint and parallel flag are reused, so the reopened link is opened the
        // same way as the first.
        auto again = openEndpoint(m_endpoint, m_endpointParallel, error, errorNumber);
        if (!again) {
            m_noReopenBefore = std::chrono::steady_clock::now()
                + std::chrono::milliseconds(m_config.timeouts().retryMs);
            fail("The connection to the printer was lost: " + error);
            return nullptr;
        }
        m_transport = std::move(again);
        // When a new connection leaves the old connection's pending reply behind, nothing late can
        // arrive on it.
        if (m_transport->reopenLeavesRepliesBehind())
            m_lateReply = LateReply::None;
    }
    return m_transport.get();
}

bool PrinterSession::repliesPossible() const
{
    // A unidirectional parallel port and a write-only device cannot answer. Every other transport,
    // including TCP and serial ports, is taken as able to read.
    if (m_endpointParallel && m_unidirectional)
        return false;
    auto* device = dynamic_cast<DeviceTransport*>(m_transport.get());
    return !device || device->readable();
}

bool PrinterSession::canRead()
{
    if (m_endpointParallel && m_unidirectional)
        return fail("The parallel port is unidirectional: the printer cannot answer") != 0;
    if (!repliesPossible())
        return fail(m_transport->description() + " is write-only: the printer cannot answer") != 0;
    return true;
}

std::optional<Deadline> PrinterSession::beginExchange(Transport*& t, bool leaveBehind)
{
    // When the transport can leave replies behind by reopening, the link is closed and ready() is
    // asked for the transport again. If ready() reopens it, that clears m_lateReply and the drain
    // below is skipped.
    if (leaveBehind && m_lateReply != LateReply::None && t->reopenLeavesRepliesBehind()) {
        // Whatever the printer still sends on the old connection stays there.
        t->closeLink();
        t = ready(false);
        if (!t)
            return std::nullopt;
    }
    const Timeouts& timeouts = m_config.timeouts();
    // The whole call, drain included, gets four read timeouts, so a readMs of 1000 gives the call
    // 4000 ms.
    const Deadline call(timeouts.readMs * 4);
    if (leaveBehind && m_lateReply != LateReply::None) {
        std::string error;
        // The pending reply is read and dropped until the line stays quiet for quietMs, but only
        // on transports that can read.
        if (repliesPossible() && !t->drainUntilQuiet(timeouts.quietMs, call, error)) {
            fail(error);
            return std::nullopt;
        }
        m_lateReply = LateReply::None;
    }
    return call;
}

bool PrinterSession::send(const std::uint8_t* data, std::size_t size)
{
    Transport* t = ready();
    if (!t)
        return false;
    std::string error;
    // Used for commands that expect no reply; the write gets the plain write timeout.
    if (!t->writeAll(data, size, m_config.timeouts().writeMs, error))
        return fail(error) != 0;
    return true;
}

std::optional<Deadline> PrinterSession::request(const std::uint8_t* data, std::size_t size)
{
    Transport* t = ready();
    // A request is refused up front when no answer could come back, so nothing is written that
    // would wait in vain.
    if (!t || !canRead())
        return std::nullopt;
    const auto call = beginExchange(t, true);
    if (!call)
        return std::nullopt;
    // Input already buffered is dropped, so the reply read next belongs to this request. The
    // connection is checked again in case it was found closed meanwhile.
    t->discardInput();
    if (t->broken() && !(t = ready(false)))
        return std::nullopt;
    // From here until the whole reply has been read, a reply may be on its way.
    m_lateReply = LateReply::Library;
    std::string error;
    // The write may not use more than what is left of the call's deadline.
    if (!t->writeAll(data, size, std::min(m_config.timeouts().writeMs, call->remainingMs()), error)) {
        fail(error);
        return std::nullopt;
    }
    return call;
}

bool PrinterSession::readExact(std::uint8_t* buffer, std::size_t size, const Deadline& call)
{
    return readAtLeast(buffer, size, size, call) >= 0;
}

long PrinterSession::readAtLeast(std::uint8_t* buffer, std::size_t least, std::size_t most, const Deadline& call)
{
    const Timeouts& timeouts = m_config.timeouts();
    std::size_t got = 0;
    // readSome may return up to `most - got` bytes, so more than `least` can arrive. Every failure
    // returns -1 and leaves m_lateReply set, so the next request drains what remains.
    while (got < least) {
        // Each part of the reply waits at most the read timeout, the whole reply no longer
        // than the call's deadline, so a printer that trickles cannot stretch the call.
        const int wait = std::min(timeouts.readMs, call.remainingMs());
        // With readMs 1000 and 300 ms left on the call, the wait is 300 ms; with nothing left the
        // reply is given up.
        if (wait <= 0)
            return fail("The printer's reply was not complete within " + std::to_string(timeouts.readMs * 4) + " ms"), -1;
        std::string error;
        const long n = m_transport->readSome(buffer + got, most - got, wait, error);
        if (n < 0)
            return fail(error), -1;
        // Zero bytes means a whole wait passed with nothing from the printer.
        if (n == 0)
            return fail("The printer did not answer within " + std::to_string(wait) + " ms"), -1;
        got += static_cast<std::size_t>(n);
    }
    return long(got);
}

int PrinterSession::sendFixed(std::initializer_list<std::uint8_t> bytes)
{
    return send(bytes.begin(), bytes.size()) ? 1 : 0;
}

int PrinterSession::getProductCode(char* buffer, int length)
{
    if (!buffer || length <= 0)
        return fail("No room for the product code");
    const std::uint8_t query[] = {0x1D, 0x49, 0x43};
    const auto call = request(query, sizeof query);
    if (!call)
        return 0;
    std::uint8_t header = 0;
    if (!readExact(&header, 1, *call))
        return 0;
    // The reply is 0x5F, then the name, then a NUL byte; a name longer than 80 characters is
    // refused.
    if (header != 0x5F)
        return fail("Unexpected answer to the product code query");
    std::string name;
    for (;;) {
        std::uint8_t c = 0;
        if (!readExact(&c, 1, *call))
            return 0;
        if (c == 0)
            break;
        if (name.size() == kMaxProductName)
            return fail("The product code answer is too long");
        name += static_cast<char>(c);
    }
    // Called only after the whole reply, terminator included, has been read.
    replyComplete();
    const std::size_t room = static_cast<std::size_t>(length);
    // The name is cut to the caller's length, and a terminator is added only when the name is
    // shorter than the buffer.
    const std::size_t n = std::min(room, name.size());
    std::memcpy(buffer, name.data(), n);
    if (n < room)
        buffer[n] = '\0';
    return 1;
}

int PrinterSession::comandoTx(const char* bytes, int length)
{
    if (!bytes || length < 0)
        return fail("No bytes to send");
    // The bytes may be a request whose reply the caller reads with ComandoRX: a reply
    // still on its way for an earlier request is left behind first.
    Transport* t = ready();
    // Any pending late reply, whether from the library or from the caller, is left behind before
    // the caller's bytes are sent.
    if (!t || !beginExchange(t, m_lateReply != LateReply::None))
        return 0;
    return send(reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length)) ? 1 : 0;
}

int PrinterSession::comandoRx(char* buffer, int length)
{
    if (!buffer || length <= 0)
        return fail("No room for the reply");
    // The caller reads what its own ComandoTX asked for; what remains of a library
    // request's reply is left behind, what the caller gave up waiting for is not (it may
    // call again to wait longer).
    Transport* t = ready(false);
    if (!t || !canRead())
        return 0;
    // Only a leftover of a library request is left behind; a reply the caller gave up on is read
    // now.
    const auto call = beginExchange(t, m_lateReply == LateReply::Library);
    if (!call)
        return 0;
    const Timeouts& timeouts = m_config.timeouts();
    auto* out = reinterpret_cast<std::uint8_t*>(buffer);
    const std::size_t size = static_cast<std::size_t>(length);
    std::string error;
    // The first bytes may take up to readMs. After that, any pause longer than idleMs ends the
    // reply, so with idleMs 100 a 100 ms gap ends the reply.
    const int firstWait = std::min(timeouts.readMs, call->remainingMs());
    long n = t->readSome(out, size, firstWait, error);
    if (n <= 0) {
        // No answer marks the reply as the caller's, so a later ComandoRX can still read it and
        // the next library request drains it.
        m_lateReply = LateReply::Caller;
        return fail(n < 0 ? error : "The printer did not answer within " + std::to_string(firstWait) + " ms");
    }
    std::size_t got = static_cast<std::size_t>(n);
    // The reply ends when the buffer is full or the printer pauses; the call's deadline
    // cuts off a reply that keeps coming (the rest of it is left behind before the next
    // request).
    while (got < size) {
        if (call->expired()) {
            m_lateReply = LateReply::Caller;
            break;
        }
        n = t->readSome(out + got, size - got, std::min(timeouts.idleMs, call->remainingMs()), error);
        // A read error after the first bytes ends the reply quietly; the caller gets what came so
        // far.
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    // The count of bytes is returned and the buffer is not terminated.
    return static_cast<int>(got);
}

int PrinterSession::tempCommandSet(int n)
{
    if (n != 0 && n != 1)
        return fail("Unknown command set " + std::to_string(n));
    const std::uint8_t command[] = {0x1D, 0xF9, 0x54, static_cast<std::uint8_t>(n)};
    std::uint8_t reply = 0;
    const auto call = request(command, sizeof command);
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    // Only the ACK byte counts as accepted; any other reply byte is a refusal.
    return reply == kAck ? 1 : fail("The printer refused the temporary command set");
}

int PrinterSession::tempCommandRestore()
{
    // The value 0xFF in the place of the command-set number asks the printer to restore its own
    // command set.
    const std::uint8_t command[] = {0x1D, 0xF9, 0x54, 0xFF};
    std::uint8_t reply = 0;
    const auto call = request(command, sizeof command);
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    return reply == kAck ? 1 : fail("The printer refused to restore its command set");
}

int PrinterSession::leituraStatusEstendido(unsigned char* status4)
{
    if (!status4)
        return fail("No status buffer given");
    const std::uint8_t command[] = {0x1D, 0xF9, 0x53, 0x00};
    std::uint8_t reply[4] = {};
    const auto call = request(command, sizeof command);
    if (!call || !readExact(reply, sizeof reply, *call))
        return 0;
    replyComplete();
    std::memcpy(status4, reply, sizeof reply);
    return 1;
}

int PrinterSession::leStatus()
{
    const std::uint8_t command[] = {0x10, 0x04, 0x01};
    std::uint8_t reply = 0;
    const auto call = request(command, sizeof command);
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    // The status byte itself is the result.
    return reply;
}

int PrinterSession::leStatusGaveta()
{
    const std::uint8_t command[] = {0x10, 0x04, 0x01};
    std::uint8_t reply = 0;
    const auto call = request(command, sizeof command);
    if (!call || !readExact(&reply, 1, *call))
        return 0;
    replyComplete();
    // Bit 0x04 of the status byte gives 1 when set and 2 when clear.
    return (reply & 0x04) ? 1 : 2;
}

int PrinterSession::lerLogInformacao(char* buffer)
{
    if (!buffer)
        return fail("No log buffer given");
    const std::uint8_t command[] = {0x1D, 0xF9, 0x4C, 0x00};
    std::uint8_t header[2] = {};
    const auto call = request(command, sizeof command);
    if (!call || !readExact(header, sizeof header, *call))
        return 0;
    // The length comes as two bytes, low byte first, so 0x10 0x02 means 528 bytes.
    const std::size_t length = header[0] | (header[1] << 8);
    const std::size_t kept = std::min<std::size_t>(length, kLogSize);
    std::array<std::uint8_t, kLogSize> text{};
    if (!readExact(text.data(), kept, *call))
        return 0;
    // A longer log than the buffer holds: read the rest so it does not linger as input
    // (what does not come in time is left behind before the next request).
    std::size_t rest = length - kept;
    std::uint8_t scratch[512];
    while (rest > 0) {
        const std::size_t step = std::min(rest, sizeof scratch);
        // The rest is read in 512-byte steps and dropped. If it stops early, replyComplete is not
        // called, so the next request drains what remains.
        if (!readExact(scratch, step, *call))
            break;
        rest -= step;
    }
    if (rest == 0)
        replyComplete();
    // Only the kept bytes are copied; the buffer is not terminated.
    std::memcpy(buffer, text.data(), kept);
    return 1;
}

int PrinterSession::acionaGuilhotina(int mode)
{
    // Mode 0 sends GS V 1 (partial cut) and mode 1 sends GS V 0 (full cut).
    if (mode == 0)
        return sendFixed({0x1D, 0x56, 0x01});
    if (mode == 1)
        return sendFixed({0x1D, 0x56, 0x00});
    return fail("Unknown cut mode " + std::to_string(mode));
}

int PrinterSession::openDrawer(int nativeMode, int drawer)
{
    (void)nativeMode; // the printer takes ESC p in both command sets
    if (drawer != 1 && drawer != 2)
        return fail("Unknown drawer " + std::to_string(drawer));
    // Drawer 1 pulses connector pin 0 and drawer 2 pin 1; the last two bytes are the pulse's on
    // and off times.
    return sendFixed({0x1B, 0x70, static_cast<std::uint8_t>(drawer - 1), 0x19, 0xFA});
}

int PrinterSession::printFile(const char* path)
{
    if (!path || !*path)
        return fail("No file name given");
    Transport* t = ready();
    if (!t)
        return 0;
    // The path goes through localPath, so old Latin-1 names of files that do not exist as given
    // still open.
    const std::string local = localPath(path);
    // O_NONBLOCK keeps the open of a FIFO from hanging, and the fstat check below refuses anything
    // that is not a regular file.
    const int fd = ::open(local.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail("Cannot open " + local + ": " + std::strerror(errno));
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(local + " is not a regular file");
    }
    // All chunks go to the connection found live at the start: a connection lost on the
    // way fails the call rather than sending the rest of the file on a new one.
    std::vector<std::uint8_t> chunk(kFileChunk);
    int result = 1;
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        // An interrupted read is retried; every other outcome ends the loop or sends a chunk.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result = fail("Cannot read " + local + ": " + std::strerror(errno));
            break;
        }
        if (n == 0)
            break;
        std::string error;
        // Each chunk gets the full write timeout of its own.
        if (!t->writeAll(chunk.data(), static_cast<std::size_t>(n), m_config.timeouts().writeMs, error)) {
            result = fail(error);
            break;
        }
    }
    ::close(fd);
    return result;
}

} // namespace varnholt
