#pragma once

#include <QString>

// The dotted IPv4 address test shared by the Ethernet connection and the network-board
// search. A text is valid when all of these hold:
//  1. it holds only the digits 0-9 and exactly three dots;
//  2. with p1, p2, p3 the 1-based positions of the dots and n its length:
//     2 <= p1 <= 4, p1 + 2 <= p2 <= p1 + 4, p2 + 2 <= p3 <= p2 + 4, and n != p3;
//  3. the first part is at most 255 and does not begin with "0";
//  4. every other part is at most 255 and, unless its value is 0, does not begin with "0".
// The last part has no length limit of its own ("1.2.3.000" is valid, "1.2.3.0001" is not).
bool IsValidIpText(const QString &text);
