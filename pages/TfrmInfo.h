#pragma once

#include <QColor>
#include <QFrame>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Session;
class Shape; // the indicator lamp of the toolkit (QFrame::Shape is another thing)
namespace PrinterStatus {
struct StatusPage;
}

// The status page: live status indicators with their monitoring switch, the printer's
// event log and its decoded print configuration.
class TfrmInfo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // The session, handed over when the main window builds the page.
    void ligar(Session *session);

    // Idle look of the indicators: shape fill and label text.
    static inline const QColor IdleShapeColor = QColor(187, 187, 187);
    static inline const QColor IdleLabelColor = QColor(133, 133, 133);

    QLabel *lblInfoImpressora;
    QGroupBox *GroupBox1;
    QPlainTextEdit *Memo1;
    QPushButton *btoImprimirLog;
    QPushButton *btoImprimirConfig;
    QGroupBox *GroupBox2;
    ::Shape *shpLigadoDesligado;
    QLabel *lblLigadoDesligado;
    ::Shape *shpOnlineOffline;
    QLabel *lblOnlineOffline;
    ::Shape *shpPapelOkInterferenciaFimSem;
    QLabel *lblPapelOkInterferenciaFimSem;
    ::Shape *shpTampaAbertaOk;
    QLabel *lblTampaOkAberta;
    ::Shape *shpTemperaturaNormalAlta;
    QLabel *lblTemperaturaNormalAlta;
    ::Shape *shpGuilhotinaOkErro;
    QLabel *lblGuilhotinaOkErro;
    QLabel *lblInfoErros;
    QPushButton *btoStatusAtualizar;

    // The indicators of the page: shapes and their labels in the order the page shows them
    // (power first; its label has no colour of its own).
    QList<::Shape *> formas() const;
    QList<QLabel *> rotulos() const;

    // Paints one reading of the printer's status (the status worker's step).
    void mostrarStatus(const PrinterStatus::StatusPage &page);
    // Stops the monitoring: worker suspended, "Activate", error line hidden, idle colours.
    void pararMonitoramento();
    // Whether the status is being monitored.
    bool monitorando() const { return m_monitorando; }
    // Stops the monitoring when it runs (before the page is left or entered again).
    void pararSeAtivo();
    // Entering the page: idle indicators with their design texts, the log box cleared (its
    // button only where the log can be read), then monitoring switched on.
    void entrar(bool paralela);
    // The model's look: the RX7300 has no log, and "Obter Config" stands alone.
    void adaptarModelo(bool rx7300);
    // The cutter lamp: not shown on a parallel link, shown again on disconnect.
    void mostrarGuilhotina(bool visivel);
    // Log reading usable (text box and "Obter log").
    void habilitarLeituraLog(bool habilitar);

signals:
    // Monitoring switched on or off: the main window resumes or suspends the status worker.
    void monitoramentoAlterado(bool ligado);
    // A log read went well: the main window checks the printer's state.
    void verificacaoStatusPedida();

public slots:
    // The main window connects "Obter log" and "Obter Config" to these.
    void btoImprimirLogClick();
    void btoImprimirConfigClick();
    // The page's own handlers; the main window calls FrameExit when the page is left.
    void btoStatusAtualizarClick();
    void FrameExit();

private:
    Session *m_session = nullptr;
    bool m_monitorando = false;
};
