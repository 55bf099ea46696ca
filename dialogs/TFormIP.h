#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class BoardLink;
class ProgressWindow;
class Session;

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The wired network dialog: finds the printers' wired boards of one family, shows and
// changes their address settings, and hands one board's address back to the
// communication-interface page.
class TFormIP : public QDialog
{
    Q_OBJECT
public:
    explicit TFormIP(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 360;
    static constexpr int ClientHeight = 394;

    // Columns of gridIPs, as the dialog addresses its cells.
    enum Column {
        ColNumber = 0,
        ColIp = 1,
        ColPort = 2,
        ColMac = 3,
        ColStatus = 4,
        ColNetmask = 5,
        ColGateway = 6,
        ColDhcp = 7,
    };

    QTableWidget *gridIPs;
    QGroupBox *RadioGroup1;
    QRadioButton *rbBrisol;
    QRadioButton *rbKelvan;
    QGroupBox *gbIps;
    QLabel *Panel1;
    QLabel *Label1;
    QLineEdit *edIp1;
    QLineEdit *edIP2;
    QLineEdit *edIP3;
    QLineEdit *edIP4;
    QLabel *Label_MASK;
    QLineEdit *edMask1;
    QLineEdit *edMask2;
    QLineEdit *edMask3;
    QLineEdit *edMask4;
    QLabel *LABEL_GW;
    QLineEdit *edGw1;
    QLineEdit *EdGw2;
    QLineEdit *edgw3;
    QLineEdit *edgw4;
    QLabel *lbPorta;
    QLineEdit *edPorta;
    QCheckBox *cbDHCP;
    QPushButton *btnProcurar;
    QPushButton *btnAtualizarRede;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // The session (its host shows the boxes) and the progress window that times the
    // collection windows.
    void ligar(Session *session, ProgressWindow *progress);
    // Where OK hands the four IP edit texts (four empty texts when the grid has no row).
    void definirDestinoEndereco(std::function<void(const QStringList &)> destino);
    // The sockets, adapters, progress and host of searches and saves (replaceable in tests).
    BoardLink &link() { return *m_link; }

public slots:
    void FormCreate();
    void FormShow();
    void btnProcurarClick();
    // Each datagram received during a search or a save.
    void UDPServerUDPRead(const QByteArray &datagram, const QString &peerAddress, int binding);
    void ReadBrisol(const QByteArray &datagram, const QString &peerAddress);
    void ReadKelvan(const QByteArray &datagram, const QString &peerAddress);
    void gridIPsSelectCell(int row);
    void IpChange();
    void cbDHCPClick();
    void rbBrisolClick();
    void rbKelvanClick();
    void btnAtualizarRedeClick();
    void btnOkClick();
    void btnCancelClick();
    void gridIPsKeyDown(int key);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadRow(int row);
    void setEditsEnabled(bool enabled);

    BoardLink *m_link;
    std::function<void(const QStringList &)> m_destinoEndereco;
};
