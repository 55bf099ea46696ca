/*
 * Parses typed integers by hand, tracking the sign, the base and a per-base magnitude limit, and
 * builds the shared error text.
 */
#include "commands/IntegerText.h"

QString IntegerText::errorText(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

IntegerText::Result IntegerText::parse(const QString &text)
{
    Result fail;
    fail.error = errorText(text);

    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only spaces are skipped at the start; trailing blanks count as stray characters and fail.
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    // The base marker comes after the sign, so "-$10" is accepted and "$-10" is not.
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A text with no digits left, such as "", "-" or "$", fails.
    if (i >= n)
        return fail;

    quint64 magnitude = 0;
    // A minus allows one more in decimal so -2147483648 fits; hexadecimal allows the full 32 bits
    // either way.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return fail;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        // Checking after each digit keeps the 64-bit magnitude small, never above the limit times
        // 16 plus 15.
        if (magnitude > limit)
            return fail;
    }

    // Hexadecimal texts fill the 32 bits as they stand; the sign applies afterwards.
    const qint64 value = hex ? qint64(qint32(quint32(magnitude))) : qint64(magnitude);
    Result ok;
    ok.ok = true;
    // The negation wraps within 32 bits: "-$1" gives -1, "$FFFFFFFF" gives -1 and "-$FFFFFFFF"
    // gives 1.
    ok.value = int(qint32(quint32(quint64(negative ? -value : value))));
    return ok;
}
