#pragma once

#include "commands/Conexao.h"
#include "commands/PrinterStatus.h"
#include "GradientButton.h"
#include "pages/Principal.h"

#include <QString>
#include <QWidget>

class Monitor;
class QFrame;
class QLabel;
class Session;
class TfrmBitmapLogo;
class TfrmCodigoBarras;
class TfrmConfiguracao;
class TfrmImpressao;
class TfrmInfo;
class TfrmKanji;
class TfrmOutros;

// The main window: header, the seven page buttons, the stacked pages and the status bar
// with the printer-state indicator. It owns the pages, the connection and the window's
// shared flags, and forwards most page buttons to the pages.
class TformPrincipal : public QWidget, public Principal
{
    Q_OBJECT
public:
    explicit TformPrincipal(Session &session, QWidget *parent = nullptr);

    // The network dialogs, created by the entry after the main window.
    void ligarDialogos(QWidget *formIP, QWidget *formIPWLess);

    // Header, model label, page buttons, divider, pages, status bar.
    QLabel *imgPrincipalQuorvane;
    QLabel *LB_PrinterID;
    GradientButton *btoTabImpressao, *btoBitmap, *btoTabCodigoBarra, *btoTabConfiguracao,
        *btoTabInfo, *btoTabOutros, *btoKanji;
    QFrame *xpnDivisor;
    TfrmImpressao *frmImpressao1;
    TfrmBitmapLogo *frmBitmap1;
    TfrmCodigoBarras *frmCodigoBarras1;
    TfrmConfiguracao *frmConfiguracao1;
    TfrmInfo *frmInfo1;
    TfrmOutros *frmOutros1;
    TfrmKanji *frmKanji1;
    QFrame *XiPanel1;
    QLabel *Image1;
    QLabel *Label1;

    // Window state
    bool marcaAlternativa = false;
    bool statusAtivo = false;
    bool gavetaAtiva = false;
    bool bitmapCarregado = false;
    bool escPosAtivo = false;
    int resultadoFirmware = 0;
    int idioma = 0;
    QString portaInicial;

    // The polling workers: status page (1000 ms, 1000 ms more on a network link) and
    // drawer status (500 ms), created suspended at start-up; the busy check (500 ms),
    // created by the first busy check that finds a printer error.
    Monitor *ThreadStatus2 = nullptr;
    Monitor *ThreadStatusGaveta = nullptr;
    Monitor *ThreadVerificaBusy = nullptr;

    // Printer-state check (a poll): writes the indicator and enables or disables the command
    // pages and groups from its reading.
    void verificaBusy();
    void mostrarBusy(const PrinterStatus::BusyCheck &b);
    // Worker steps: the status page's indicators, the drawer status texts.
    void lerStatusImpressora();
    void lerStatusGaveta();

    // The program's version as major.minor.release.
    static QString versaoPrograma();

    // Looks of a page button.
    static void botaoAtivo(GradientButton *botao);
    static void botaoInativo(GradientButton *botao);

    // The page in front.
    QWidget *paginaNaFrente() const;
    // The parameters of the chosen interface as the configuration page holds them.
    ParametrosConexao parametrosConexao() const;

    // Principal
    void abrirConexao(bool mostrarErros, bool pularDeteccao, std::function<void(bool)> depois = {}) override;
    void estadoDesconectado() override;
    void mostrarIndicador(bool visivel) override;
    void repintar() override;
    void abrirDialogoRede(bool semFio) override;
    void habilitarLeituraLog(bool habilitar) override;
    void verificarStatus() override;
    void iniciarVerificacaoBusy() override;
    bool interfaceParalela() const override;
    Monitor &threadStatus() override;
    bool statusLigado() const override;
    void definirStatusAtivo(bool ativo) override;
    Monitor &threadStatusGaveta() override;

    // Adapts the window to the detected model.
    void aplicarModelo(const Conexao::Deteccao &d);
    void aplicarMarca();

public slots:
    void btoTabImpressaoClick();
    void btoBitmapClick();
    void btoTabCodigoBarraClick();
    void btoTabConfiguracaoClick();
    void btoTabInfoClick();
    void btoTabOutrosClick();
    void btoKanjiClick();

    // Forwarding handlers
    void frmImpressao1btoImprimirTextoClick();
    void frmImpressao1btoFeedClick();
    void frmImpressao1btoCortaParcialClick();
    void frmImpressao1btoCortaTotalClick();
    void frmImpressao1cbPrintFileClick();
    void frmImpressao1btTextFileClick();
    void frmCodigoBarras1btoImprimirBarraClick();
    void frmCodigoBarras1ComboBox1Change();
    void frmBitmap1btoCortaParcialClick();
    void frmBitmap1btoCortaTotalClick();
    void frmBitmap1btoFeedClick();
    void frmBitmap1btoCarregaBitmapClick();
    void frmConfiguracao1btoAplicarUSBClick();
    void frmConfiguracao1btoAplicarSerialClick();
    void frmConfiguracao1BT_RefreshClick();
    void frmConfiguracao1btoEthernetClick();
    void frmConfiguracao1btoProcurarClick();
    void frmConfiguracao1rdbEthernetClick();
    void frmConfiguracao1rdbParalelaClick();
    void frmConfiguracao1rdbZigbeeClick();
    void frmConfiguracao1RbConfigClick();
    void frmConfiguracao1RbApplyWirelessClick();
    void frmConfiguracao1btoAplicarImpressaoClick();
    void frmConfiguracao1btoAplicarAjusteCorteClick();
    void frmConfiguracao1RbLinguaAplicarClick();
    void frmConfiguracao1btoFirmwareClick();
    void frmConfiguracao1btoAtualizarFirmClick();
    void frmInfo1btoImprimirLogClick();
    void frmInfo1btoImprimirConfigClick();
    void frmOutros1BT_OpenDrawer1Click();
    void frmOutros1BT_OpenDrawer2Click();
    void frmOutros1btoAplicarPainelClick();
    void frmOutros1btoAplicarSensorClick();
    void frmOutros1btoAplicarPOSClick();
    void frmOutros1btoImprimirConfClick();
    void frmOutros1btoBuzzerAplicarClick();
    void frmKanji1btoSetKanjiClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void montarJanela();
    void ligarEncaminhamentos();
    void FormCreate();
    void FormShow();
    void FormClose();
    void trocarPagina(GradientButton *botao, QWidget *pagina);
    // Runs `acao` with the hourglass cursor.
    template<typename F> void comAmpulheta(F acao);
    QList<GradientButton *> botoesDePagina() const;

    // Stops the status monitoring and the busy check before a page switch.
    void pararMonitores();
    // Resets the status page to grey and starts its monitoring.
    void gambiInfo();
    void criarMonitores();
    // Routines that belong to the settings store and the logo slots; they are called where
    // they run and do their work once those are in place.
    void carregarConfiguracoes();
    void salvarConfiguracoes();
    void salvarIdioma();
    void iniciarLogos();
    // The command-set query that the additional-commands and kanji pages run on entry.
    void consultarConjuntoComandosOutros();
    void consultarConjuntoComandosKanji();

    bool eventFilter(QObject *watched, QEvent *event) override;
    // While an operator's job runs the window keeps painting but takes no input on its pages.
    void definirOcupada(bool ocupada);

    Session &m_session;
    bool m_ocupada = false;
    bool m_fechamentoIniciado = false;
    bool m_portaFechada = false;
    QWidget *m_formIP = nullptr;
    QWidget *m_formIPWLess = nullptr;
    bool m_mostrada = false;
};
