/*
 * Opens the printer connection for the chosen interface through the printer library and records
 * the outcome in the shared Session. A connect runs iniciar first, which sets the library's model
 * and clears the virtual-serial flag. Then abrir sets the port parameters and calls IniciaPorta.
 * Then concluirSucesso runs after a successful open, and detectar runs the command-set query and
 * reads the product code. The USB choice tries a virtual serial port first, then the USB port,
 * then a device refresh and a second USB attempt, then the virtual search again.
 */
#include "commands/Conexao.h"

#include "commands/CommandSend.h"
#include "commands/CommandSet.h"
#include "core/Host.h"
#include "core/PrinterLibrary.h"
#include "core/Session.h"

namespace {

QByteArray espacos(int n)
{
    return QByteArray(n, ' ');
}

QByteArray latin1(const QString &s)
{
    return s.toLatin1();
}

} // namespace

QString nomePortaZigbee(const ParametrosConexao &p)
{
    return QStringLiteral("ZIGBEE://") + p.portaZigbee + u'/' + p.mac2 + u':' + p.mac1 + u':' + p.mac0;
}

QString primeiraPortaVirtual(const QByteArray &lista)
{
    const qsizetype fim = lista.indexOf("\r\n");
    // For example, a list starting "COM5\r\n" gives "COM5". A list of untouched spaces has no CR
    // LF and gives four spaces.
    return QString::fromLatin1(fim >= 0 ? lista.left(fim) : lista.left(4));
}

bool codigoRX7300(const QByteArray &codigo)
{
    // The whole code must match, so extra characters such as other text after the ten characters
    // make it false.
    return codigo.compare("RX-7300 TH", Qt::CaseInsensitive) == 0;
}

void Conexao::iniciar()
{
    // The library and the session get the same model value so they agree. The virtual flag is
    // cleared because abrirUsb may set it.
    m_library.ConfiguraModeloImpressora(5);
    m_session.modeloImpressora = 5;
    m_session.serialVirtual = false;
}

Conexao::Abertura Conexao::abrir(const ParametrosConexao &p)
{
    PrinterLibrary &lib = m_library;
    Abertura a;
    switch (p.tipo) {
    case TipoInterface::Serial:
        // A rate that is not a number becomes 0 through toInt and is still passed on.
        lib.ConfiguraTaxaSerial(p.taxaSerial.toInt());
        lib.ConfigFlowControl(CommandSet::flowControlCode(p.flowControl));
        a.resultado = lib.IniciaPorta(latin1(p.portaSerial));
        break;
    case TipoInterface::Paralela:
        lib.ForceUnidirectional(p.spp ? 1 : 0);
        a.resultado = lib.IniciaPorta(latin1(p.portaParalela));
        break;
    case TipoInterface::Usb:
        a.resultado = abrirUsb(p.portaUsb, &a.portaVirtual);
        break;
    case TipoInterface::Rede:
        // Any open port is closed before the address is opened.
        lib.FechaPorta();
        a.resultado = lib.IniciaPorta(latin1(p.enderecoIp));
        break;
    case TipoInterface::Zigbee:
        lib.ConfiguraTaxaSerial(p.taxaZigbee.toInt());
        a.resultado = lib.IniciaPorta(latin1(nomePortaZigbee(p)));
        break;
    case TipoInterface::Nenhuma:
        break;
    }
    return a;
}

int Conexao::caminhoVirtual(const QByteArray &lista, QString *portaVirtual)
{
    // The flag and model 7 are set before the open and stay set even when IniciaPorta fails. The
    // port name is reported only on a positive result.
    m_session.serialVirtual = true;
    m_library.ConfiguraModeloImpressora(7);
    const QString nome = primeiraPortaVirtual(lista);
    const int r = m_library.IniciaPorta(latin1(nome));
    if (r > 0)
        *portaVirtual = nome;
    return r;
}

int Conexao::abrirUsb(const QString &portaUsb, QString *portaVirtual)
{
    PrinterLibrary &lib = m_library;
    // Each search gets a fresh buffer of spaces, so the second search cannot see names left by the
    // first.
    QByteArray lista = espacos(kTamanhoLista);
    if (lib.FoundSerialVirtual(lista, 0) == 1)
        return caminhoVirtual(lista, portaVirtual);

    int r = lib.IniciaPorta(latin1(portaUsb));
    if (r > 0)
        return r;
    // The busy cursor spans only the device refresh, which is followed by one more direct open.
    m_host.setBusyCursor(true);
    lib.UpdateUsbDevice(QByteArray(kDispositivoUsb));
    m_host.setBusyCursor(false);
    r = lib.IniciaPorta(latin1(portaUsb));
    if (r > 0)
        return r;
    // When both direct opens fail and no virtual port is found, the result of the second
    // IniciaPorta is returned.
    m_session.serialVirtual = false;
    lista = espacos(kTamanhoLista);
    if (lib.FoundSerialVirtual(lista, 0) == 1)
        return caminhoVirtual(lista, portaVirtual);
    return r;
}

void Conexao::concluirSucesso()
{
    m_library.SetPaperWidth(76);
    // This is the only place the session's port-open flag is set.
    m_session.portaAberta = true;
}

Conexao::Deteccao Conexao::detectar(const QString &flowControl)
{
    Deteccao d;
    d.modoNativo = CommandSend::detectNativeMode(m_library, m_host, m_session.serialVirtual,
                                                 flowControl, m_session.modoNativo);

    // The code is read into ten spaces. On a virtual serial port it is replaced outright, so
    // rx7300 is true and the session model becomes 6. Every other code gives 5.
    QByteArray codigo = espacos(10);
    m_library.GetProductCode(codigo, 10);
    if (m_session.serialVirtual)
        codigo = QByteArray("RX-7300 TH");
    d.codigoProduto = codigo;
    d.rx7300 = codigoRX7300(codigo);
    m_session.modeloImpressora = d.rx7300 ? 6 : 5;
    return d;
}
