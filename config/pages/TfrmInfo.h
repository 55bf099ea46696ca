#pragma once

#include <QColor>
#include <QFrame>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class Shape; // the indicator lamp of the toolkit (QFrame::Shape is another thing)

// The status page: live status indicators with their monitoring switch, the printer's
// event log and its decoded print configuration.
class TfrmInfo : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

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

public slots:
    // The main window connects "Obter log" and "Obter Config" to these.
    void btoImprimirLogClick();     // behaviour comes with the status page behaviour
    void btoImprimirConfigClick();  // behaviour comes with the status page behaviour
    // The page's own handlers; the main window calls FrameExit when the page is left.
    void btoStatusAtualizarClick(); // behaviour comes with the status page behaviour
    void FrameExit();               // behaviour comes with the status page behaviour
};
