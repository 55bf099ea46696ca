#pragma once

#include "commands/Conexao.h"
#include "commands/CutAdjust.h"
#include "commands/FirmwareUpdate.h"
#include "core/DrivenProgress.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class Session;
class SettingsStore;

// The configuration page: how the utility reaches the printer (interface choice and its
// panels), print settings, partial-cut adjustment, firmware update and the software
// language. Every control is a public member whose objectName is its member name.
class TfrmConfiguracao : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmConfiguracao(QWidget *parent = nullptr);

    // The page's remembered choices: taken from the settings store at start-up (a value the
    // store lacks leaves its control as designed) and put back at close, in the store's order.
    void carregar(SettingsStore &store);
    void salvar(SettingsStore &store) const;
    // The stored language file into lblLanguageFile (applied when the window is first shown).
    void carregarIdioma(SettingsStore &store);
    // The interface language of the chosen file: 0 Portuguese (ptbr.vh), 2 Spanish (es.vh),
    // 1 English for any other.
    static int idiomaDoArquivo(const QString &arquivo);
    // The stored serial port ("PortaSerial") into the port box; a number outside 1-255 leaves it.
    void carregarPortaSerial(SettingsStore &store);

    // Hands the page the session it works in.
    void ligar(Session *session);

    // The parameters of the chosen interface as the controls hold them.
    ParametrosConexao parametrosConexao() const;
    bool interfaceParalela() const;
    // A network link (Ethernet or wireless) is chosen.
    bool interfaceRede() const;
    // The connect's answer to conexaoPedida: runs what the page does after it.
    void aposConexao(bool conectado);
    // The groups of a connected printer hidden (disconnected look) or shown after a connect;
    // a connect that opened the virtual serial port shows its name in the port list.
    void mostrarDesconectado();
    void mostrarConectado(bool conectado, const QString &portaVirtual);
    // The printer's state allows commands: print, cut and firmware groups usable.
    void habilitarGrupos(bool pronto);
    // The detected model: its radio, its paper widths and its interfaces.
    void adaptarModelo(bool rx7300);
    // The branding of the product: wireless in the parallel choice's place, model names.
    void aplicarMarca();
    // When the window is first shown: the design look of the groups.
    void aoMostrar();
    // After the first show: the language list filled and applied, the captions written.
    void iniciarIdioma();
    // On close: a port name that is not a valid "COMn" is put back to `inicial`.
    void restaurarPorta(const QString &inicial);

    // Communication group
    QGroupBox *gpbAmbientacao;
    QRadioButton *rdbUsb, *rdbSerial, *rdbParalela, *rdbEthernet, *rdbWireless, *rdbZigbee;

    QFrame *PanelUsb;
    QLabel *lblUSBInterface;
    QComboBox *cmbUSB;
    QPushButton *btoAplicarUSB;

    QFrame *PanelSerial;
    QLabel *lblPorta;
    QComboBox *cmbPorta;
    QLabel *lblTaxaTransmissao;
    QComboBox *cmbTaxaTransmissao;
    QLabel *Label1;
    QComboBox *cmbFlowControl;
    QPushButton *btoAplicarSerial, *BT_Refresh;

    QFrame *PanelParalela;
    QLabel *lblPortaParalela;
    QComboBox *cmbParalela;
    QCheckBox *cbSPP;
    QLabel *lMode;
    QPushButton *btoAplicarParalela;

    QFrame *PanelEthernet;
    QLabel *lIpAddress;
    QLineEdit *EdtIPConf1, *EdtIPConf2, *EdtIPConf3, *EdtIPConf4;
    QPushButton *btoEthernet, *btoProcurar;

    QFrame *PanelZigbee;
    QLabel *lZigbeePort;
    QComboBox *cbZigbeePort;
    QLabel *lZigbeeRate;
    QComboBox *cbZigbeeRate;
    QLabel *lZigbeeMac;
    QLineEdit *eZigbeeMac2, *eZigbeeMac1, *eZigbeeMac0;
    QPushButton *btZigbeeApply;

    QFrame *PanelWireless;
    QLabel *Label2;
    QLineEdit *EditIP1, *EditIP2, *EditIP3, *EditIP4;
    QPushButton *RbApplyWireless, *RbConfig;

    // Printing group
    QGroupBox *GroupPrinting;
    QLabel *lblQualidade;
    QComboBox *cmbQualidade;
    QLabel *lblLargura;
    QComboBox *cmbLargura;
    QLabel *lblPrioridade;
    QComboBox *cmbPrioridade;
    QLabel *lblPapelImpressao;
    QPushButton *btoAplicarImpressao;

    // Partial-cut adjustment
    QGroupBox *gbPartialCutAdjust;
    QLabel *lblTemporizacao;
    QLineEdit *EdtAjusteCorte;
    QPushButton *btoAplicarAjusteCorte; // property "tag": 0 apply mode, 1 test mode
    QPushButton *btoTestarAjusteCorte;

    // Firmware update
    QGroupBox *GroupFirmware;
    QRadioButton *RD_OP_RX7300, *RD_OP_RX7100;
    QPushButton *btoFirmware, *btoAtualizarFirm;
    QLabel *lblFirmware;

    // Software language
    QGroupBox *GroupAplicativo;
    QLabel *lblLanguage;
    QComboBox *cbLanguage;
    QComboBox *cbLanguageFiles;
    QLabel *lblLanguageFile;
    QPushButton *RbLinguaAplicar;

    // Printer address group (never shown; kept by the settings store)
    QGroupBox *GroupIP;
    QLabel *lblIP, *lblMascara;
    QLineEdit *edtIp1, *edtIp2, *edtIP3, *edtIP4;
    QLineEdit *EdtMask1, *EdtMask2, *EdtMask3, *edtMask4;

    // The last kanji support query found the printer's kanji character sets.
    bool kanjiSuportado = false;

    // The interface panel currently in front.
    QFrame *painelNaFrente() const;

    // Port list refresh (a job): the library's serial ports become the list; `nome` is
    // selected when listed. Unless `inicial`, a name not listed is reported and the list
    // focused. `depois` runs once the list is in place.
    void atualizarListaPortas(const QString &nome, bool inicial, std::function<void()> depois = {});
    // Tells the library the printer model after a connect and re-checks the virtual port.
    void posConexao();
    // Port name check of a serial port list (cmbPorta or cbZigbeePort): a valid "COMn" is
    // rewritten in its plain form and true returned; otherwise the format message.
    bool verificarNomePorta(QComboBox *lista);
    // MAC edits: true when the key may reach the edit.
    static bool teclaMacAceita(const QString &texto);

    // Fills the language list once (while it is empty) and selects the stored language.
    void preencherListaIdiomas();

    // The progress window the firmware update drives (the application's; none in page tests).
    void setProgressWindow(DrivenProgress window);
    // The firmware file chosen with "Carregar" (empty until one is chosen).
    QString firmwareFile() const { return m_firmwareFile; }
    // A firmware update is running (from Atualizar until its end has been shown).
    bool firmwareUpdateRunning() const { return m_firmwareProgress != nullptr; }

signals:
    // What the page asks of the window around it.
    void verificacaoStatusPedida();
    void indicadorPedido(bool visivel);
    void desconexaoPedida();
    // Connect with the chosen interface; the window answers with aposConexao.
    void conexaoPedida();
    void leituraLogHabilitada(bool habilitar);
    void dialogoRedePedido(bool semFio);
    void verificacaoBusyPedida();
    // A firmware update starts: the window suspends its polling workers for the whole update.
    void firmwareUpdateStarted();
    // A firmware update has ended with the transfer's result (1 success); after a success the
    // reconnection has been asked for (conexaoPedida).
    void firmwareUpdateFinished(int result);

public slots:
    void rdbUsbClick();
    void rdbSerialClick();
    void rdbParalelaClick();
    void rdbEthernetClick();
    void rdbWirelessClick();
    void rdbZigbeeClick();

    void btoAplicarUSBClick();
    void btoAplicarSerialClick();
    void BT_RefreshClick();
    void cmbPortaExit();
    void cbZigbeePortExit();
    void cbSPPClick();
    void btoAplicarParalelaClick();
    void btoEthernetClick();
    void RbApplyWirelessClick();
    void btoProcurarClick();
    void RbConfigClick();
    void btZigbeeApplyClick();

    // Print group Apply: intensity, width and priority, each on its own, then the status check.
    void btoAplicarImpressaoClick();
    // Partial-cut adjustment: Apply sends the timing and offers the test; Test runs it.
    void btoAplicarAjusteCorteClick();
    // Any change of the timing returns the button to Apply.
    void EdtAjusteCorteChange();
    // Firmware: "Carregar" chooses a package (RX7300) or an image; "Atualizar" runs the
    // update of the checked model (the main window picks the handler).
    void btoFirmwareClick();
    void btoAtualizarFirmClickRX7300();
    void btoAtualizarFirmClickRX7100();

    void cbLanguageEnter();
    void btoApplyLanguageClick();
    // Rewrites the captions of every page in the active language.
    void traduzir();

    // The Ethernet address edits EdtIPConf1..4 take the four texts given (a network dialog's
    // OK hands its board address here).
    void definirEnderecoEthernet(const QStringList &octetos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarComunicacao();
    void montarImpressao();
    void montarFirmware();
    void montarAplicativo();
    void montarEnderecoImpressora();
    void trazerParaFrente(QFrame *painel);
    // Closes the port and connects again; `depois` runs after the connect's outcome.
    void aberturaComum(std::function<void()> depois = {});
    void mostrarListaPortas(const QStringList &portas, const QString &nome, bool inicial);
    // The cut-adjust button shows the mode: its tag and caption.
    void mostrarModoAjusteCorte();
    // Firmware update: the transfer as a job behind the progress window, then its end.
    void startFirmwareUpdate(FirmwareUpdate::Mode mode);
    void finishFirmwareUpdate(FirmwareUpdate::Mode mode, bool ethernet, const FirmwareUpdate::Outcome &outcome);
    // The progress window's bar follows the update's progress (set only when it moved).
    void showFirmwareProgress();

    Session *m_session = nullptr;
    std::function<void()> m_aposConexao;
    bool m_verificandoPorta = false;
    CutAdjust m_ajusteCorte;
    QString m_firmwareFile;
    DrivenProgress m_progressWindow;
    QTimer *m_firmwareTimer = nullptr;
    std::shared_ptr<FirmwareUpdate::Progress> m_firmwareProgress;
    int m_shownProgress = -1;
    // The stored paper width position, kept until the width list is first filled.
    std::optional<int> m_larguraPendente;
};
