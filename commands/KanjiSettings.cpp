/*
 * Sends the kanji page's settings straight through ComandoTX from CommandSet builders. The spacing
 * and range texts go through IntegerText first, and only the char code system checks the printer's
 * answer.
 */
#include "commands/KanjiSettings.h"

#include "commands/CommandSend.h"
#include "commands/CommandSet.h"
#include "commands/Failure.h"
#include "commands/IntegerText.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "LanguageTable.h"

namespace KanjiSettings {

void printMode(PrinterLibrary &lib, bool on)
{
    lib.ComandoTX(on ? CommandSet::kanjiModeOn() : CommandSet::kanjiModeOff());
}

void codeSystem(PrinterLibrary &lib, int system)
{
    lib.ComandoTX(CommandSet::kanjiCodeSystem(system));
}

void charSpacing(PrinterLibrary &lib, Host &host, const QString &right, const QString &left)
{
    // Right is parsed and reported first; a bad right text stops before left is read.
    const IntegerText::Result r = IntegerText::parse(right);
    if (!r.ok) {
        caixaErroAplicacao(host, r.error);
        return;
    }
    const IntegerText::Result l = IntegerText::parse(left);
    if (!l.ok) {
        caixaErroAplicacao(host, l.error);
        return;
    }
    // One byte each: 300 would silently become 44 dots.
    if (r.value < 0 || r.value > 255 || l.value < 0 || l.value > 255) {
        mensagem(host, translate(QString::fromLatin1(kSpacingRange)), Host::Error);
        return;
    }
    lib.ComandoTX(CommandSet::kanjiCharacterSpacing(r.value, l.value));
}

std::optional<int> unicodeRange(const QString &text)
{
    // Read as the edit's text behind a "$": hexadecimal digits only, no blanks or signs.
    const IntegerText::Result r = IntegerText::parse(QLatin1Char('$') + text);
    if (!r.ok || r.value < 0 || r.value > 0xFF)
        return std::nullopt;
    return r.value;
}

void printUnicodeCharSet(PrinterLibrary &lib, int range)
{
    lib.ComandoTX(CommandSet::printUnicodeCharSet(range));
}

void printUnicodeSupportedCharSet(PrinterLibrary &lib)
{
    lib.ComandoTX(CommandSet::printUnicodeSupportedCharSet());
}

void charCodeSystem(PrinterLibrary &lib, Host &host, int index)
{
    // An index below zero means no list item and sends nothing; a setCharCodeSystem result other
    // than 1 gives the Communication Error box.
    if (index < 0)
        return;
    if (CommandSend::setCharCodeSystem(lib, host, index) != 1)
        mensagem(host, translate(QString::fromLatin1(Messages::kCommunicationError)), Host::Error);
}

} // namespace KanjiSettings
