#pragma once

#include "BoardProtocol.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Builds the save request datagram for one board: "SETT" (48 bytes) for the Brisol family,
// "RX7300SAVE" (34 bytes) for the Kelvan family, which the wireless board speaks too.
//
// Each dotted text is split at its first three dots (the fourth part is everything after the
// third) and each part converted as a decimal integer; the octets keep their low 8 bits.
// A part that is not a number fails the build: the result is empty and *errorText (when
// given) says which text did not convert. The caller skips that board and goes on.
// The DHCP flag is carried by the Kelvan request only.
std::optional<QByteArray> BuildSaveRequest(BoardFamily family, int port, const QString &macText,
                                           const QString &ipText, const QString &netmaskText,
                                           const QString &gatewayText, bool dhcp,
                                           QString *errorText = nullptr);

// The same, with the port given as text (a grid cell or an edit); a port text that is not a
// decimal number fails the build like a bad octet.
std::optional<QByteArray> BuildSaveRequest(BoardFamily family, const QString &portText,
                                           const QString &macText, const QString &ipText,
                                           const QString &netmaskText, const QString &gatewayText,
                                           bool dhcp, QString *errorText = nullptr);
