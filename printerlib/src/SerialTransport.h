#pragma once

#include "Transport.h"

#include <memory>
#include <string>

namespace varnholt {

// Flow-control codes as the callers number them.
enum class FlowControl { None = 0, RtsCts = 1, DtrDsr = 2, XonXoff = 3 };

// A serial device (or pseudo-terminal) in raw 8N1 mode. Baud rate and handshake can be
// changed while it is open. DTR/DSR has no hardware support on Linux: the library raises
// DTR and holds every write until the printer raises DSR (within the write timeout);
// devices without modem lines (pseudo-terminals) count as DSR raised.
class SerialTransport : public Transport
{
public:
    // Takes over fd (a terminal opened non-blocking); closes it on failure.
    static std::unique_ptr<SerialTransport> adopt(int fd, const std::string& path, int baud, FlowControl flow,
                                                  std::string& error);
    ~SerialTransport() override;

    bool configure(int baud, FlowControl flow, std::string& error);
    void discardInput() override;
    void setCloseDrainMs(int ms) { m_closeDrainMs = ms; }

    static bool isSupportedBaud(int baud);

protected:
    bool holdForHandshake(int timeoutMs) override;

private:
    SerialTransport(int fd, std::string description) : Transport(fd, std::move(description)) {}

    FlowControl m_flow = FlowControl::None;
    bool m_hasModemLines = false;
    int m_closeDrainMs = 2000;
};

} // namespace varnholt
