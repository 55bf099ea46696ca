/*
 * Runs one connect attempt as a single job on the printer thread and passes its Resultado to the
 * caller's callback. Whether a port may be tried is decided before the job is posted: an interface
 * must be chosen and, for a network link, the address must pass IsValidIpText. The job opens the
 * port through a fresh Conexao and reports a failed open. After a good open it finishes the
 * connect, detects the model unless told to skip that, and asks about kanji support.
 */
#include "app/ConnectionController.h"

#include "LanguageTable.h"
#include "commands/CommandSend.h"
#include "core/Host.h"
#include "core/Mensagem.h"
#include "core/PrinterLibrary.h"
#include "core/PrinterThread.h"
#include "core/Session.h"
#include "core/Texto.h"

ConnectionController::ConnectionController(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

void ConnectionController::conectar(const ParametrosConexao &p, bool mostrarErros, bool pularDeteccao,
                                    std::function<void(const Resultado &)> depois)
{
    // Example: a network choice with an address IsValidIpText rejects makes enderecoRecusado true
    // and portaTentada false, so only the address message is shown and resultado stays 0.
    const bool enderecoRecusado = p.tipo == TipoInterface::Rede && !IsValidIpText(p.enderecoIp);
    const bool portaTentada = p.tipo != TipoInterface::Nenhuma && !enderecoRecusado;
    Session &sessao = m_session;
    m_session.printer().run(
        this,
        [p, portaTentada, enderecoRecusado, mostrarErros, pularDeteccao, &sessao](PrinterLibrary &lib, Host &host) {
            Conexao conexao(lib, host, sessao);
            conexao.iniciar();
            Resultado out;
            out.enderecoRecusado = enderecoRecusado;
            if (enderecoRecusado)
                mensagem(host, translate(QStringLiteral("Enter a valid IP Address.")), Host::Error);
            if (portaTentada) {
                const Conexao::Abertura a = conexao.abrir(p);
                out.resultado = a.resultado;
                out.portaVirtual = a.portaVirtual;
            }
            if (out.conectado()) {
                conexao.concluirSucesso();
            } else {
                if (portaTentada && mostrarErros) {
                    // The hourglass goes before the error box so the box is not shown under it.
                    host.setBusyCursor(false);
                    // A device the user may not open: the library's own text says what to do.
                    const QString motivo = lib.lastError();
                    const QString permissao =
                        motivo.startsWith(QLatin1String("Permission denied")) ? u'\n' + motivo : QString();
                    if (p.tipo == TipoInterface::Usb)
                        mensagem(host,
                                 translate(QStringLiteral("USB Initialization Port Error.")) + u'\n'
                                     + translate(QStringLiteral("Turn printer ON or reset it. Then try it again"))
                                     + u'\n' + permissao,
                                 Host::Error);
                    else
                        mensagem(host, translate(QStringLiteral("Initialization port error")) + permissao,
                                 Host::Error);
                }
                // Any failure, including a port that was never tried, leaves the session marked as
                // having no open port.
                sessao.portaAberta = false;
            }
            // A printer that never answered has no model to detect.
            if (!pularDeteccao && out.conectado()) {
                out.detectado = true;
                out.deteccao = conexao.detectar(p.flowControl);
            }
            // Whether the Kanji page is offered, asked once on every connect, as the busy
            // check does.
            if (out.conectado()) {
                out.kanjiConsultado = true;
                out.kanji = CommandSend::queryKanjiSupport(lib, host);
            }
            return out;
        },
        [depois](const Resultado &out) {
            // An empty callback is allowed; the result is then dropped.
            if (depois)
                depois(out);
        });
}
