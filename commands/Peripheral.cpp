/*
 * Carries out the peripheral page's commands. buzzerValues parses and checks the typed buzzer
 * values before soundBuzzer sends them. The drawer, panel-key, sensor, command-set, code-page and
 * setup actions each send through PrinterLibrary or CommandSend and show an error box for the
 * failures each one checks. The native-mode flag is read for the panel keys and changed only by a
 * command-set switch the printer took.
 */
#include "commands/Peripheral.h"

#include "commands/CommandSend.h"
#include "commands/CommandSet.h"
#include "commands/Failure.h"
#include "commands/IntegerText.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/NativeModeFlag.h"
#include "core/PrinterLibrary.h"
#include "LanguageTable.h"

namespace Peripheral {

namespace {

QString limitText(const char *key, int limit)
{
    // The limit is appended untranslated after a blank, e.g. the translated key followed by " 0".
    return translate(QString::fromLatin1(key)) + QLatin1Char(' ') + QString::number(limit);
}

void withCauses(Host &host, const char *key)
{
    // The box text is two translated lines: the failure key, then the general possible causes.
    caixaErro(host, Failure{QString::fromLatin1(key), QString::fromLatin1(Messages::kPossibleCauses)}.text());
}

} // namespace

BuzzerValues buzzerValues(const BuzzerRequest &request)
{
    BuzzerValues out;
    int typed[3] = {};
    const QString *texts[3] = {&request.beeps, &request.onMs, &request.offMs};
    // Texts are read in the order beeps, on, off; the first that fails to parse returns its error
    // and no refusal is set.
    for (int i = 0; i < 3; ++i) {
        const IntegerText::Result r = IntegerText::parse(*texts[i]);
        if (!r.ok) {
            out.parseError = r.error;
            return out;
        }
        typed[i] = r.value;
    }
    out.beeps = typed[0];
    // The on and off times are converted with CommandSet::tenthsOf; the negative check below still
    // looks at the typed values.
    out.onTenths = CommandSet::tenthsOf(typed[1]);
    out.offTenths = CommandSet::tenthsOf(typed[2]);
    // The upper bound is checked first, so a count above kMaxBeeps is reported even when a time is
    // also negative.
    if (out.beeps > kMaxBeeps)
        out.refusal = limitText(kHigherThan, kMaxBeeps);
    // A negative count or time would go out as its low byte (-5 beeps as 251) and the
    // window would wait for minutes of beeps.
    else if (typed[0] < 0 || typed[1] < 0 || typed[2] < 0)
        out.refusal = limitText(kLowerThan, 0);
    return out;
}

bool soundBuzzer(PrinterLibrary &lib, Host &host, const BuzzerRequest &request)
{
    const BuzzerValues v = buzzerValues(request);
    if (!v.parseError.isEmpty()) {
        caixaErroAplicacao(host, v.parseError);
        return false;
    }
    if (!v.refusal.isEmpty()) {
        mensagem(host, v.refusal, Host::Error);
        return false;
    }
    // Only a send result of 1 counts as sounded; any other gives the buzzer box with causes.
    if (CommandSend::soundBuzzer(lib, host, v.beeps, v.onTenths, v.offTenths) == 1)
        return true;
    withCauses(host, kBuzzerProblem);
    return false;
}

void buzzerAfterCut(PrinterLibrary &lib, Host &host, int mode, const QString &timeMs)
{
    const IntegerText::Result t = IntegerText::parse(timeMs);
    if (!t.ok) {
        caixaErroAplicacao(host, t.error);
        return;
    }
    // The typed time gets no range check here; it goes through buzzerAfterCutTenths before the
    // send.
    if (lib.ComandoTX(CommandSet::buzzerAfterCut(mode, CommandSet::buzzerAfterCutTenths(t.value))) != 1)
        withCauses(host, kBuzzerProblem);
}

bool openDrawer(PrinterLibrary &lib, Host &host, bool nativeMode, int drawer)
{
    // nativeMode picks the library's first OpenDrawer argument, 1 or 0.
    if (lib.OpenDrawer(nativeMode ? 1 : 0, drawer) == 1)
        return true;
    withCauses(host, kDrawerProblem);
    return false;
}

void panelKeys(PrinterLibrary &lib, Host &host, const NativeModeFlag &flag, bool enable)
{
    if (CommandSend::setPanelKeys(lib, flag, enable) != 1)
        caixaErro(host, translate(QString::fromLatin1(kCommunicationError)));
}

void paperNearEndSensor(PrinterLibrary &lib, Host &host, bool enable)
{
    // The sensor command is sent only when the temporary mode was entered; either failure shows
    // the box, and TempCommandRestore runs in every case.
    int r = lib.TempCommandSet(0);
    if (r == 1)
        r = lib.ComandoTX(CommandSet::paperNearEndSensor(enable));
    if (r != 1)
        caixaErro(host, translate(QString::fromLatin1(kCommunicationError)));
    lib.TempCommandRestore();
}

bool selectCommandSet(PrinterLibrary &lib, Host &host, bool native, NativeModeFlag &flag)
{
    const int r = lib.ComandoTX(CommandSet::selectCommandSet(native));
    // The 100 ms wait follows the send whether or not it succeeded.
    host.wait(100);
    // A printer that never got the command keeps its set: the flag stays with it.
    if (r != 1) {
        caixaErro(host, translate(QString::fromLatin1(kCommunicationError)));
        return false;
    }
    flag.set(native);
    return true;
}

void defaultCodePage(PrinterLibrary &lib, Host &host, const QString &item)
{
    if (item.isEmpty()) {
        mensagem(host, translate(QString::fromLatin1(kNoCodePage)), Host::Error);
        return;
    }
    // CommandSet turns the list item's text into the printer's value; the send's result is not
    // checked here.
    CommandSend::setDefaultCodePage(lib, host, CommandSet::defaultCodePageValue(item));
}

void printSetup(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem)
{
    if (CommandSend::printSetupConfiguration(lib, host, virtualSerial, flowControlItem) != 1)
        withCauses(host, kPrintingProblem);
}

bool queryNativeSet(PrinterLibrary &lib, Host &host, bool virtualSerial, const QString &flowControlItem)
{
    // The query's reply is judged by CommandSend::isNativeReply; no box is shown here.
    return CommandSend::isNativeReply(CommandSend::queryCommandSet(lib, host, virtualSerial, flowControlItem));
}

} // namespace Peripheral
