#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// File-name conversion before a name goes to the printer library: the two-byte UTF-8
// letters C3 xx of the Latin-1 range become their single Latin-1 byte; other C3 letters
// (and a C3 at the very end) are dropped; every other byte is copied.
QByteArray converterUtf8(const QByteArray &utf8);
QByteArray converterUtf8(const QString &texto);

// The dotted IPv4 address test, IsValidIpText, is shared with the network boards:
// netboard/IpText.h.
#include "IpText.h"

// Serial port name "COMn": the first three characters are "COM" in any case and the rest is
// a non-empty whole number. Returns the number, or nothing when the name is not valid.
std::optional<int> numeroPorta(const QString &nome);
bool portaValida(const QString &nome);

// The names of a port list written by the library (one per CR LF-terminated line). Blank
// lines, and whatever follows the last line end (the unused room of the buffer, or a
// terminating NUL), are not names.
QStringList linhasDaLista(const QByteArray &lista);

// An open-file dialog filter as the pages write it, "description|patterns|description|
// patterns...", in Qt's form "description (patterns);;...": each description with its
// patterns in parentheses (added, or put in place of the ones it shows when they differ);
// several patterns separated by ";" become a blank-separated list. A filter without "|" is
// taken to be in Qt's form already.
QString filtroQt(const QString &filtro);
