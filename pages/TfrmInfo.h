#pragma once

#include <QColor>
#include <QFrame>

class Principal;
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

    // The session and the main window, handed over when the main window builds the page.
    void ligar(Session *session, Principal *principal);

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

public slots:
    // The main window connects "Obter log" and "Obter Config" to these.
    void btoImprimirLogClick();
    void btoImprimirConfigClick();
    // The page's own handlers; the main window calls FrameExit when the page is left.
    void btoStatusAtualizarClick();
    void FrameExit();

private:
    Session *m_session = nullptr;
    Principal *m_principal = nullptr;
};
