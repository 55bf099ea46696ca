#pragma once

#include <QFrame>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The additional-commands page: buzzer, buzzer after the cut, cash drawers and their
// sensor, panel keys, paper-near-end sensor, command set, default code page and the
// printout of the printer's setup.
class TfrmOutros : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmOutros(QWidget *parent = nullptr);

    // The model's drawer group: the RX7300's two-drawer panel, or the older single group.
    void adaptarModelo(bool rx7300);
    // One reading of the drawer sensor (the drawer worker's step), in both groups' texts.
    void mostrarGaveta(int leitura);

    QLabel *lblOutros;

    QGroupBox *gpbBuzzer;
    QLabel *lblbuzzerTimes;
    QLineEdit *EditBuzzerTimes;
    QLabel *lblBuzzerLigado;
    QLineEdit *EditBezzerTempoLigado;
    QLabel *lblms1;
    QLabel *lblBuzzerDesligado;
    QLineEdit *EditBuzzerTempoDesligado;
    QLabel *lblms2;
    QPushButton *btoBuzzerAplicar;

    QGroupBox *gpbBuzzerAuto;
    QRadioButton *OP_DisableAutoBuzzer;
    QRadioButton *OP_EnableAutoBuzzer;
    QRadioButton *rbInternal;
    QRadioButton *rbExternal;
    QLineEdit *TempoBuzzerAut;
    QLabel *Label5;
    QPushButton *RbApplyBuzzerAut;

    // The older single-drawer group, at the same place under PN_Drawer.
    QGroupBox *gpbGaveta;
    QRadioButton *rbdGavetaAtivar;
    QRadioButton *rbdGavetaDesativar;
    QLabel *lblStatus;
    QLabel *lblGavetaStatus;
    QRadioButton *rbPinOpen;
    QRadioButton *rbPinClosed;
    QPushButton *BT_Gaveta1;

    QGroupBox *PN_Drawer;
    QGroupBox *PN_Status;
    QRadioButton *OP_StEnable;
    QRadioButton *OP_StDisable;
    QLabel *LB_StDrawer;
    QLabel *LB_DrawerStatus;
    QGroupBox *PN_PinHigh;
    QRadioButton *OP_PinOpen;
    QRadioButton *OP_PinClosed;
    QGroupBox *PN_OpenDrawer1;
    QPushButton *BT_OpenDrawer1;
    QGroupBox *PN_OpenDrawer2;
    QPushButton *BT_OpenDrawer2;

    QGroupBox *GroupPainel;
    QRadioButton *rdbPainelAtivar;
    QRadioButton *rdbPainelDesativer;
    QPushButton *btoAplicarPainel;

    QGroupBox *GroupSensorPapel;
    QRadioButton *rdbAtivarSensor;
    QRadioButton *rdbDesativarSensor;
    QPushButton *btoAplicarSensor;

    QGroupBox *GroupBox2;
    QRadioButton *rdbVexa;
    QRadioButton *rdbPOS;
    QPushButton *btoAplicarPOS;

    QGroupBox *GroupBox4;
    QComboBox *ComboBoxCP;
    QPushButton *RbButtonCommandSet;

    QGroupBox *GroupImprimir;
    QPushButton *btoImprimirConf;

public slots:
    // The main window connects the buzzer, open-drawer, panel, sensor, command-set and
    // print-setup buttons to these.
    void btoBuzzerAplicarClick();   // behaviour comes with the additional-commands behaviour
    void BT_OpenDrawer1Click();     // behaviour comes with the additional-commands behaviour
    void BT_OpenDrawer2Click();     // behaviour comes with the additional-commands behaviour
    void btoAplicarPainelClick();   // behaviour comes with the additional-commands behaviour
    void btoAplicarSensorClick();   // behaviour comes with the additional-commands behaviour
    void btoAplicarPOSClick();      // behaviour comes with the additional-commands behaviour
    void btoImprimirConfClick();    // behaviour comes with the additional-commands behaviour
    // The page's own handlers.
    void RbApplyBuzzerAutClick();   // behaviour comes with the additional-commands behaviour
    void BT_Gaveta1Click();         // behaviour comes with the additional-commands behaviour
    void rbdGavetaAtivarClick();    // behaviour comes with the additional-commands behaviour
    void rbdGavetaDesativarClick(); // behaviour comes with the additional-commands behaviour
    void RbButtonCommandSetClick(); // behaviour comes with the additional-commands behaviour
    // Entering and leaving the page; the main window calls these on page switches.
    void FrameEnter();              // behaviour comes with the additional-commands behaviour
    void FrameExit();               // behaviour comes with the additional-commands behaviour
};
