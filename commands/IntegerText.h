#pragma once

#include <QString>

// Reads a typed whole number the way the pages always have: leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow the digits. Decimal values must fit a 32-bit integer; hexadecimal
// values may use all 32 bits ($FFFFFFFF is -1).
class IntegerText
{
public:
    struct Result
    {
        bool ok = false;
        int value = 0;
        QString error; // "'<text>' is not a valid integer value" when !ok
    };

    static Result parse(const QString &text);
    static QString errorText(const QString &text);
};
