#pragma once

#include "Endpoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace varnholt {

// A port name as the utility passes it to IniciaPorta:
//   "a.b.c.d" / "a.b.c.d:port"      network printer (TCP, port 9100 by default)
//   "COMn"                          serial port n of the COM map
//   "USB"                           the USB printer
//   "LPTn"                          parallel port n
//   "ZIGBEE://COMn/aa:bb:cc"        Zigbee radio modem on serial port n, printer radio aa:bb:cc
// Letters are taken without regard to case.
struct PortName
{
    enum class Kind { Network, Com, Usb, Lpt, Zigbee };
    Kind kind = Kind::Network;
    Endpoint network;          // Network
    int number = 0;            // Com, Lpt, Zigbee (the COM number)
    std::string radioAddress;  // Zigbee, upper-case "AA:BB:CC"

    static std::optional<PortName> parse(std::string_view text, std::string& error);
};

} // namespace varnholt
