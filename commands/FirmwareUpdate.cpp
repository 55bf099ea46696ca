/*
 * Runs the firmware update as one job without widgets. transfer checks a package, reconnects the
 * printer and sends either the package's files through the Quorvane calls or one image through
 * AtualizaFirmware2, then closes the port. report turns the Outcome into boxes, and
 * prepareReconnect closes the port and waits before USB is forced open. Progress is reset and
 * handed to the library through its target pointer, and Session.portaAberta is cleared on each
 * failed open and each close.
 */
#include "commands/FirmwareUpdate.h"

#include "LanguageTable.h"
#include "commands/CommandSet.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"
#include "core/Texto.h"
#include "firmware/FirmwareNames.h"
#include "firmware/PackageReader.h"
#include "firmware/StagingFolder.h"

#include <QFile>

namespace FirmwareUpdate {

namespace {

// The connect routine as the update runs it: no boxes; the model detected when asked.
// True when the port opened.
bool connectPrinter(PrinterLibrary &lib, Host &host, Session &session, const ParametrosConexao &p, bool detect)
{
    Conexao conexao(lib, host, session);
    conexao.iniciar();
    // A network interface whose address IsValidIpText rejects is never opened, nor is the "none"
    // interface; both give false like a failed open.
    const bool addressRefused = p.tipo == TipoInterface::Rede && !IsValidIpText(p.enderecoIp);
    int opened = 0;
    if (p.tipo != TipoInterface::Nenhuma && !addressRefused)
        opened = conexao.abrir(p).resultado;
    // A result of 0 or below is a failed open; the session is marked closed so the page does not
    // treat the port as open.
    if (opened <= 0) {
        session.portaAberta = false;
        return false;
    }
    conexao.concluirSucesso();
    if (detect)
        conexao.detectar(p.flowControl);
    return true;
}

void closePort(PrinterLibrary &lib, Session &session)
{
    lib.FechaPorta();
    session.portaAberta = false;
}

// The files of a package, in package order; version.ver is not sent. Ends with end of
// transmission and the restart command whatever happened to the files.
int sendPackage(PrinterLibrary &lib, const firmware::UnpackResult &package, Progress &progress)
{
    progress.reset();
    // The announced total is the package's whole size; any result but 1 skips the files and goes
    // straight to end of transmission.
    int result = lib.QuorvaneInitFilesTransmit(int(package.totalSize));
    if (result == 1) {
        // Nothing sent yet: a package of version.ver alone is no success.
        result = -1;
        for (qsizetype i = 0; i < package.localFiles.size(); ++i) {
            // remoteNames is indexed alongside localFiles, so both lists must have the same length
            // and order.
            const QString &target = package.remoteNames.at(i);
            if (target == QLatin1String("version.ver"))
                continue;
            result = lib.QuorvaneSendFile(QFile::encodeName(package.localFiles.at(i)), target.toLatin1(), 0,
                                          progress.target());
            if (result != 1)
                break;
            // An ELF file is followed by the boot-file mount; a failed mount stops the loop like a
            // failed send.
            if (firmware::isElfName(target)) {
                result = lib.QuorvaneMountBootFile(target.toLatin1());
                if (result != 1)
                    break;
            }
        }
    }
    // End of transmission installs what was sent, or (after a failure) drops it.
    const int eot = lib.QuorvaneEOT();
    // A failure before end of transmission keeps its own code; only an otherwise successful run
    // takes the EOT result, e.g. all files 1 and EOT 0 gives 0.
    if (result == 1 && eot != 1)
        result = eot;
    // The restart command's result is ignored, so it never changes the returned code.
    lib.ComandoTX(restartCommand());
    return result;
}

} // namespace

QByteArray restartCommand()
{
    return CommandSet::restartPrinter();
}

QString resultMessageKey(int result)
{
    // 1 is success with no message; 0, -2 and -3 have their own keys; -1 and any other code, such
    // as 5, fall to "Execution error".
    switch (result) {
    case 1: return {};
    case 0: return QStringLiteral("Communication error");
    case -2: return QStringLiteral("File not found");
    case -3: return QStringLiteral("Read error");
    default: return QStringLiteral("Execution error");
    }
}

Outcome transfer(PrinterLibrary &lib, Host &host, Session &session, const Request &request, Progress &progress)
{
    Outcome out;
    progress.reset();

    // The package is checked whole before the printer is touched.
    firmware::UnpackResult package;
    // StagingFolder gets the request's path or, when that is empty, its default; a package that is
    // not ok returns before setRunning or any port change, so portClosed stays false.
    if (request.mode == Mode::Package) {
        firmware::StagingFolder staging(request.stagingPath.isEmpty() ? firmware::StagingFolder::defaultPath()
                                                                      : request.stagingPath);
        package = firmware::unpackPackage(request.file, staging);
        if (!package.ok()) {
            out.packageRefused = true;
            out.packageMessage = package.message;
            return out;
        }
    }

    progress.setRunning(true);
    out.portClosed = true;
    if (session.portaAberta)
        closePort(lib, session);
    // This first connect's result only decides whether there is a port to close; the detecting
    // connect below runs either way.
    if (request.mode == Mode::Package) {
        // A plain open of the chosen interface, closed again before the transfer's own connect.
        if (connectPrinter(lib, host, session, request.connection, false))
            closePort(lib, session);
    }

    // A failed connect gives 0, the communication error, replacing Outcome's default -1.
    if (!connectPrinter(lib, host, session, request.connection, true)) {
        out.result = 0;
    } else if (request.mode == Mode::Package) {
        out.result = sendPackage(lib, package, progress);
    } else {
        out.result = lib.AtualizaFirmware2(QFile::encodeName(request.file), progress.target());
    }
    // The port is closed on every path, a failed connect included, before running is cleared.
    closePort(lib, session);
    progress.setRunning(false);
    return out;
}

void report(Host &host, const Outcome &outcome, bool ethernet)
{
    // A refused package shows only its refusal; an empty message becomes "Execution error" shown
    // as an information box rather than an error box.
    if (outcome.packageRefused) {
        if (outcome.packageMessage.isEmpty())
            mensagem(host, translate(QStringLiteral("Execution error")), Host::Information);
        else
            caixaErroAplicacao(host, outcome.packageMessage);
        return;
    }
    const QString key = resultMessageKey(outcome.result);
    if (!key.isEmpty())
        caixaErro(host, translate(key));
    // On success the key is empty, so over Ethernet the restart notice is the only box shown.
    if (outcome.succeeded() && ethernet)
        mensagem(host,
                 translate(QStringLiteral("The printer needs to be restarted.")) + u'\n'
                     + translate(QStringLiteral("Please, power it off and power on again in order to proceed")),
                 Host::Information);
}

void prepareReconnect(PrinterLibrary &lib, Host &host, Mode mode)
{
    lib.FechaPorta();
    // Package gives 11 waits of 1000 ms, Image one; ForceUSBPortOpen(0) follows whatever interface
    // was used.
    const int waits = mode == Mode::Package ? kPackageReconnectWaits : kImageReconnectWaits;
    for (int i = 0; i < waits; ++i)
        host.wait(kReconnectWaitMs);
    lib.ForceUSBPortOpen(0);
}

} // namespace FirmwareUpdate
