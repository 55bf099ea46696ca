#pragma once

#include <QDialog>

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

public slots:
    void FormCreate();             // behaviour comes with the wired dialog behaviour
    void FormShow();               // behaviour comes with the wired dialog behaviour
    void btnProcurarClick();       // behaviour comes with the wired dialog behaviour
    void gridIPsSelectCell(int row); // behaviour comes with the wired dialog behaviour
    void IpChange();               // behaviour comes with the wired dialog behaviour
    void cbDHCPClick();            // behaviour comes with the wired dialog behaviour
    void rbBrisolClick();          // behaviour comes with the wired dialog behaviour
    void rbKelvanClick();          // behaviour comes with the wired dialog behaviour
    void btnAtualizarRedeClick();  // behaviour comes with the wired dialog behaviour
    void btnOkClick();             // behaviour comes with the wired dialog behaviour
    void btnCancelClick();         // behaviour comes with the wired dialog behaviour
    void gridIPsKeyDown(int key);  // behaviour comes with the wired dialog behaviour

protected:
    void showEvent(QShowEvent *event) override;
};
