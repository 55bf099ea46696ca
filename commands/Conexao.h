#pragma once

#include <QByteArray>
#include <QString>

class Host;
class PrinterLibrary;
class Session;

// How the utility reaches the printer, as chosen on the configuration page.
enum class TipoInterface { Nenhuma, Serial, Paralela, Usb, Rede, Zigbee };

// The interface parameters read from the configuration page's controls.
struct ParametrosConexao
{
    TipoInterface tipo = TipoInterface::Nenhuma;
    QString portaSerial;           // cmbPorta
    QString taxaSerial;            // cmbTaxaTransmissao
    QString flowControl;           // cmbFlowControl
    QString portaParalela;         // cmbParalela
    bool spp = false;              // cbSPP
    QString portaUsb = QStringLiteral("USB"); // cmbUSB
    QString enderecoIp;            // EdtIPConf1..4 joined with "."
    QString portaZigbee;           // cbZigbeePort
    QString taxaZigbee;            // cbZigbeeRate
    QString mac2, mac1, mac0;      // eZigbeeMac2..0
};

// Port name of a Zigbee link: "ZIGBEE://" port "/" mac2 ":" mac1 ":" mac0.
QString nomePortaZigbee(const ParametrosConexao &p);

// The first port name of a virtual serial list (names each ending in CR LF): the text up to
// the first CR LF, or its first 4 characters when it holds none.
QString primeiraPortaVirtual(const QByteArray &lista);

// Product code that selects the RX7300 (compared without regard to case).
bool codigoRX7300(const QByteArray &codigo);

// The library side of the connect routine: every call it makes to the printer library, in
// the order the routine makes them. It runs in a job on the printer thread and writes the
// session's connection values there; the window side (reading the controls, adapting the
// pages) is the main window's.
class Conexao
{
public:
    Conexao(PrinterLibrary &library, Host &host, Session &session)
        : m_library(library), m_host(host), m_session(session)
    {
    }

    // Device code handed to UpdateUsbDevice for the Varnholt printers.
    static constexpr const char *kDispositivoUsb = "VARNHOLT";
    // Room given to the library for a port list.
    static constexpr int kTamanhoLista = 1000;

    // Start of every connect: model 5 for the library, module values reset.
    void iniciar();

    struct Abertura
    {
        int resultado = 0;      // IniciaPorta's result (0 when no port was tried)
        QString portaVirtual;   // set when the USB choice opened the virtual serial port
    };
    // Opens the port of the chosen interface (port parameters first). The Ethernet address
    // must have been checked by the caller.
    Abertura abrir(const ParametrosConexao &p);

    // Steps after a successful open.
    void concluirSucesso();

    struct Deteccao
    {
        bool modoNativo = false;
        QByteArray codigoProduto;
        bool rx7300 = false;
    };
    // The command-set query and the product code; sets the session's native-mode flag.
    Deteccao detectar(const QString &flowControl);

private:
    int abrirUsb(const QString &portaUsb, QString *portaVirtual);
    int caminhoVirtual(const QByteArray &lista, QString *portaVirtual);

    PrinterLibrary &m_library;
    Host &m_host;
    Session &m_session;
};
