#pragma once

#include <QDialog>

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

public slots:
    void FormShow();                 // behaviour comes with the wireless dialog behaviour
    void btnProcurarClick();         // behaviour comes with the wireless dialog behaviour
    void gridIPsSelectCell(int row); // behaviour comes with the wireless dialog behaviour
    void IpChange();                 // behaviour comes with the wireless dialog behaviour
    void cbAccessModeChange();       // behaviour comes with the wireless dialog behaviour
    void btnAtualizarRedeClick();    // behaviour comes with the wireless dialog behaviour
    void rbUpdateUsbClick();         // behaviour comes with the wireless dialog behaviour
    void btnOkClick();               // behaviour comes with the wireless dialog behaviour
    void btnCancelClick();           // behaviour comes with the wireless dialog behaviour
    void gridIPsKeyDown(int key);    // behaviour comes with the wireless dialog behaviour

protected:
    void showEvent(QShowEvent *event) override;
};
