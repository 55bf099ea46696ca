#pragma once

#include "TBoardInfo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Checks of the address settings an operator typed for a board, made before anything is sent:
// a board given an out-of-range octet or port would otherwise take whatever low bits of the
// number remain and drop off the network.

enum class BoardField { Ip, Netmask, Gateway, Port };

// A dotted text of exactly four decimal parts, each 0-255 (at most three digits, no sign,
// no spaces).
bool IsOctetText(const QString &dotted);
// Four octets whose ones come before all of their zeros (255.255.252.0; 0.0.0.0 and
// 255.255.255.255 included).
bool IsContiguousNetmask(const QString &dotted);
// A decimal number from 1 to 65535.
bool IsPortText(const QString &text);

// The first field that would not be sent as typed, in the order IP, netmask, gateway, port.
// The IP must also be neither 0.0.0.0 nor 255.255.255.255; the gateway may be 0.0.0.0 (none).
std::optional<BoardField> FirstInvalidField(const QString &ip, const QString &netmask,
                                            const QString &gateway, const QString &port);

// The English name of a field, as the messages show it (translated by the caller).
QString BoardFieldName(BoardField field);

// A Brisol save request ("SETT", 48 bytes) that keeps every option byte a board reported and
// replaces only its MAC, IP, netmask, gateway and port. The report must be a whole "IMIN"
// report (at least 49 bytes); a shorter one gives nothing, and the caller falls back to the
// default profile. The texts must have passed FirstInvalidField.
std::optional<QByteArray> BuildBrisolSaveFromReport(QByteArrayView report, int port,
                                                    const QString &macText, const QString &ip,
                                                    const QString &netmask, const QString &gateway);
