/*
 * One pass records the first three dot positions and rejects any other non-digit. The spacing of
 * the dots then limits each of the first three parts to one to three digits, and each of the four
 * parts is checked for its value and for a leading zero.
 */
#include "IpText.h"

namespace {

// Value of a run of ASCII digits, saturated above 255 so a long run cannot overflow.
int SaturatedValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits) {
        // "99999" stops at 999 and returns 256, so any long run fails.
        value = value * 10 + (c.unicode() - u'0');
        if (value > 255)
            return 256;
    }
    return value;
}

} // namespace

bool IsValidIpText(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype dots[3] = {0, 0, 0}; // 1-based positions
    int dotCount = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.') {
            if (dotCount < 3)
                dots[dotCount] = i + 1;
            ++dotCount;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    if (dotCount != 3)
        return false;

    const qsizetype p1 = dots[0], p2 = dots[1], p3 = dots[2];
    if (p1 < 2 || p1 > 4)
        return false;
    if (p2 < p1 + 2 || p2 > p1 + 4)
        return false;
    if (p3 < p2 + 2 || p3 > p2 + 4)
        return false;
    // A dot at the very end would leave an empty last part.
    if (n == p3)
        return false;

    const QStringView all(text);
    const QStringView parts[4] = {
        all.mid(0, p1 - 1),
        all.mid(p1, p2 - p1 - 1),
        all.mid(p2, p3 - p2 - 1),
        all.mid(p3),
    };
    for (int k = 0; k < 4; ++k) {
        const int value = SaturatedValue(parts[k]);
        if (value > 255)
            return false;
        const bool leadingZero = parts[k].front() == u'0';
        if (k == 0 ? leadingZero : (leadingZero && value != 0))
            return false;
    }
    return true;
}
