#pragma once

#include <QFrame>
#include <QString>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;
class SettingsStore;

// The additional-commands page: buzzer, buzzer after the cut, cash drawers and their
// sensor, panel keys, paper-near-end sensor, command set, default code page and the
// printout of the printer's setup.
class TfrmOutros : public QFrame
{
    Q_OBJECT
public:
    explicit TfrmOutros(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;
    // The command-set radios show the stored choice (ESC/POS or the native set).
    void mostrarConjuntoComandos(bool escPos);

    // The session, handed over when the main window builds the page.
    void ligar(Session *session);
    // Where the page reads the serial panel's flow-control item (the command-set query and
    // the setup printout restore the link's own flow control from it).
    void definirControleFluxo(std::function<QString()> item);
    // Whether drawer monitoring is on.
    bool gavetaAtiva() const { return m_gavetaAtiva; }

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
    void btoBuzzerAplicarClick();
    void BT_OpenDrawer1Click();
    void BT_OpenDrawer2Click();
    void btoAplicarPainelClick();
    void btoAplicarSensorClick();
    void btoAplicarPOSClick();
    void btoImprimirConfClick();
    // The page's own handlers.
    void RbApplyBuzzerAutClick();
    void BT_Gaveta1Click();
    void rbdGavetaAtivarClick();
    void rbdGavetaDesativarClick();
    void RbButtonCommandSetClick();
    // Entering the page (only for kanji-capable printers): the command-set query selects
    // rdbVexa or rdbPOS; the native-mode flag is left as it is.
    void FrameEnter();
    // Leaving the page: drawer monitoring, when on, is switched off.
    void FrameExit();

signals:
    // A command went well: the main window checks the printer's state.
    void verificacaoStatusPedida();
    // Drawer monitoring switched on or off: the main window resumes or suspends the drawer
    // worker.
    void monitoramentoGavetaAlterado(bool ligado);
    // The printer took a command set: true for ESC/POS.
    void conjuntoComandosAplicado(bool escPos);

private:
    void abrirGaveta(int gaveta);
    void desligarGaveta();

    Session *m_session = nullptr;
    std::function<QString()> m_controleFluxo;
    bool m_gavetaAtiva = false;
};
