#pragma once

#include "commands/Conexao.h"

#include <QObject>
#include <QString>

#include <functional>

class Session;

// The connect routine: checks the chosen interface, then, in one job on the printer thread,
// opens its port (the error box on failure), finishes a good connect and detects the model.
// The window applies the result.
class ConnectionController : public QObject
{
    Q_OBJECT
public:
    explicit ConnectionController(Session &session, QObject *parent = nullptr);

    struct Resultado
    {
        int resultado = 0;        // IniciaPorta's result (0 when no port was tried)
        QString portaVirtual;     // the virtual serial port the USB choice opened
        bool enderecoRecusado = false;
        bool detectado = false;   // detection ran
        Conexao::Deteccao deteccao;
        bool kanjiConsultado = false; // the kanji support query ran
        bool kanji = false;           // ... and the printer has the kanji character sets
        bool conectado() const { return resultado > 0; }
    };

    // An address the check refuses, or no interface chosen, opens no port: the connect has
    // failed. Only a port that opened is asked for its model, and then whether it has the
    // kanji character sets.
    void conectar(const ParametrosConexao &p, bool mostrarErros, bool pularDeteccao,
                  std::function<void(const Resultado &)> depois);

private:
    Session &m_session;
};
