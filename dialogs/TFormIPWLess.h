#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class BoardLink;
class ProgressWindow;
class Session;

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The wireless network dialog: finds the printers' wireless boards, shows their address
// and radio settings, saves address settings over the network, writes radio settings
// through the printer port, and hands one board's address back to the
// communication-interface page.
class TFormIPWLess : public QDialog
{
    Q_OBJECT
public:
    explicit TFormIPWLess(QWidget *parent = nullptr);

    static constexpr int ClientWidth = 581;
    static constexpr int ClientHeight = 450;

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
        ColAccessMode = 8,
        ColSsid = 9,
        ColChannel = 10,
        ColSecurity = 11,
        ColPass = 12,
    };

    QTableWidget *gridIPs;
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
    QCheckBox *cbDhcp;
    QGroupBox *GroupBox1;
    QLabel *Panel2;
    QLabel *lbAccessMode;
    QComboBox *cbAccessMode;
    QLabel *lbSSID;
    QLineEdit *EditSSID;
    QLabel *lbChannel;
    QComboBox *cbChannel;
    QLabel *lbSecurity;
    QComboBox *cbSecurity;
    QLabel *lbPass;
    QLineEdit *edPass;
    QPushButton *rbUpdateUsb;
    QPushButton *btnProcurar;
    QPushButton *btnAtualizarRede;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // The session (its host shows the boxes; the USB set-up runs on its printer thread) and
    // the progress window that times the collection windows.
    void ligar(Session *session, ProgressWindow *progress);
    // Where OK hands the four IP edit texts (four empty texts when the grid has no row).
    void definirDestinoEndereco(std::function<void(const QStringList &)> destino);
    // Called after the USB set-up has closed the printer port (the window shows the printer
    // disconnected).
    void definirAoFecharPorta(std::function<void()> aoFechar);
    BoardLink &link() { return *m_link; }

public slots:
    void FormShow();
    void btnProcurarClick();
    void UDPServerUDPRead(const QByteArray &datagram, const QString &peerAddress, int binding);
    void ReadKelvan(const QByteArray &datagram, const QString &peerAddress);
    void gridIPsSelectCell(int row);
    void IpChange();
    void cbAccessModeChange();
    void btnAtualizarRedeClick();
    void rbUpdateUsbClick();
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
    Session *m_session = nullptr;
    std::function<void(const QStringList &)> m_destinoEndereco;
    std::function<void()> m_aoFecharPorta;
};
