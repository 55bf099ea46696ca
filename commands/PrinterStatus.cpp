/*
 * Turns the printer's 4-byte extended status into what three checks show: the busy check, the
 * post-command check and the status page. Each read function makes the library calls and waits,
 * then passes an Extended to its pure decoder. The temporary-mode reads always end with
 * TempCommandRestore, whatever the set call returned.
 */
#include "commands/PrinterStatus.h"

#include "commands/CommandSend.h"
#include "core/Host.h"
#include "core/PrinterLibrary.h"

namespace PrinterStatus {

Extended Extended::from(int result, const QByteArray &buffer)
{
    Extended s;
    // Only result 1 counts as an answer; bytes beyond a short buffer keep their zero, so a 2-byte
    // buffer leaves bytes 2 and 3 clear.
    s.answered = result == 1;
    for (int i = 0; i < 4 && i < buffer.size(); ++i)
        s.bytes[i] = quint8(buffer.at(i));
    return s;
}

Extended read(PrinterLibrary &lib)
{
    QByteArray buffer(4, '\0');
    const int r = lib.LeituraStatusEstendido(buffer);
    return Extended::from(r, buffer);
}

BusyCheck decodeBusy(const Extended &status)
{
    BusyCheck out;
    if (!status.answered) {
        out.result = BusyCheck::NoAnswer;
        out.textKey = QStringLiteral("Communication error");
        return out;
    }
    // First match wins: an open cover hides paper and cutter faults, and no fault leaves textKey
    // empty, which is what makes the result Ready.
    if (status.coverOpen())
        out.textKey = QStringLiteral("Opened cover");
    else if (status.paperOut())
        out.textKey = QStringLiteral("Without paper");
    else if (status.cutterError())
        out.textKey = QStringLiteral("Cutter error");
    out.result = out.textKey.isEmpty() ? BusyCheck::Ready : BusyCheck::PrinterError;
    return out;
}

BusyCheck checkBusy(PrinterLibrary &lib, Host &host)
{
    BusyCheck out = decodeBusy(read(lib));
    // The kanji query is sent only to a ready printer; otherwise kanjiSupported stays false.
    if (out.result == BusyCheck::Ready)
        out.kanjiSupported = CommandSend::queryKanjiSupport(lib, host);
    return out;
}

PostCommand decodePostCommand(const Extended &status)
{
    PostCommand out;
    // An unanswered status reads as "Off", including the default one postCommandCheck keeps when
    // TempCommandSet fails; otherwise temperature is checked first and paper last.
    if (!status.answered)
        out.textKey = QStringLiteral("Off");
    else if (status.hotAfterCommand())
        out.textKey = QStringLiteral("High temperature");
    else if (status.cutterError())
        out.textKey = QStringLiteral("Cutter error");
    else if (status.coverOpen())
        out.textKey = QStringLiteral("Opened cover");
    else if (status.paperOut())
        out.textKey = QStringLiteral("Without paper");
    return out;
}

PostCommand postCommandCheck(PrinterLibrary &lib, Host &host)
{
    Extended status;
    const int r = lib.TempCommandSet(0);
    host.wait(300);
    if (r == 1)
        status = read(lib);
    const PostCommand out = decodePostCommand(status);
    lib.TempCommandRestore();
    return out;
}

StatusPage decodeStatusPage(const Extended &status)
{
    StatusPage page;
    page.answered = status.answered;
    page.showErrorLine = true;
    // Without an answer only power and online are set; the other indicators stay Unchanged and the
    // error line stays nullopt.
    if (!status.answered) {
        page.power.shape = Shape::Red;
        page.online = {Shape::Red, Label::Dark};
        return page;
    }
    if (status.off()) {
        page.power.shape = Shape::Red;
        for (Indicator *i : {&page.online, &page.paper, &page.cover, &page.temperature, &page.cutter})
            *i = {Shape::Grey, Label::Dim};
        return page;
    }
    page.power.shape = Shape::Green;

    // The texts are written in this order, so a later one replaces an earlier one.
    if (status.coverOpen()) {
        page.cover = {Shape::Red, Label::Dark};
        page.errorLineKey = QStringLiteral("Please, close the printer cover");
    } else {
        page.cover = {Shape::Green, Label::Dark};
    }
    if (status.paperOut()) {
        page.paper = {Shape::Red, Label::Dark};
        page.errorLineKey = QStringLiteral("Please, put paper");
    } else if (status.paperNearEnd()) {
        page.paper = {Shape::Yellow, Label::Dark};
        page.errorLineKey = QStringLiteral("Please, put more paper");
    } else {
        page.paper = {Shape::Green, Label::Dark};
    }
    // Being online empties the error line. For example, byte 1 = 0x82 (cover closed, paper near
    // end) on an online printer shows the yellow paper lamp with no text.
    if (!status.offline() && !status.coverOpen() && !status.paperOut()) {
        page.online = {Shape::Green, Label::Dark};
        page.errorLineKey = QString();
    } else {
        page.online = {Shape::Red, Label::Dark};
    }
    page.temperature = {status.hot() ? Shape::Red : Shape::Green, Label::Dark};
    page.cutter = {status.cutterError() ? Shape::Red : Shape::Green, Label::Dark};
    return page;
}

StatusPage readStatusPage(PrinterLibrary &lib, Host &host, Interface iface)
{
    if (iface == Interface::Parallel)
        lib.Le_Status();
    else if (iface == Interface::Ethernet)
        host.wait(1000);
    return decodeStatusPage(read(lib));
}

int readDrawer(PrinterLibrary &lib)
{
    // A set result other than 1 is returned as it is, so a failed TempCommandSet gives its own 0
    // to the caller.
    int r = lib.TempCommandSet(0);
    if (r == 1)
        r = lib.Le_Status_Gaveta();
    lib.TempCommandRestore();
    return r;
}

QString drawerTextKey(int result, bool pinHighOpen)
{
    if (result == 0)
        return QStringLiteral("Communication error");
    // Result 2 with pinHighOpen false gives (false == false), an open drawer; result 1 with
    // pinHighOpen true is open too.
    const bool open = (result == 1) == pinHighOpen;
    return open ? QStringLiteral("Drawer opened") : QStringLiteral("Drawer closed");
}

quint32 rgbOf(Shape shape)
{
    switch (shape) {
    case Shape::Red: return 0xFF0404;
    case Shape::Green: return 0x008800;
    case Shape::Yellow: return 0xFBFB00;
    case Shape::Grey: return 0xBBBBBB;
    case Shape::Unchanged: break;
    }
    // Unchanged has no colour and yields 0.
    return 0;
}

quint32 rgbOf(Label label)
{
    switch (label) {
    case Label::Dark: return 0x030303;
    case Label::Dim: return 0x858585;
    case Label::Unchanged: break;
    }
    return 0;
}

} // namespace PrinterStatus
