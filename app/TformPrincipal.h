#pragma once

#include "app/ConnectionController.h"
#include "app/StatusMonitor.h"
#include "commands/Conexao.h"
#include "commands/PrinterStatus.h"
#include "GradientButton.h"

#include <QString>
#include <QWidget>

#include <functional>

class Monitor;
class QFrame;
class QLabel;
class Session;
class TFormAnimacao;
class TfrmBitmapLogo;
class TfrmCodigoBarras;
class TfrmConfiguracao;
class TfrmImpressao;
class TfrmInfo;
class TfrmKanji;
class TfrmOutros;

// The main window: header, the seven page buttons, the stacked pages and the status bar
// with the printer-state indicator. It owns the pages (not their widgets), the connection
// controller and the status monitor, and wires the pages' requests to them.
class TformPrincipal : public QWidget
{
    Q_OBJECT

    Session &m_session;
    StatusMonitor m_monitor;
    ConnectionController m_conexao;

public:
    explicit TformPrincipal(Session &session, QWidget *parent = nullptr);

    // The network dialogs, created by the entry after the main window.
    void ligarDialogos(QWidget *formIP, QWidget *formIPWLess);
    // The progress window, created by the entry after the main window; the firmware update
    // drives its bar.
    void connectProgressWindow(TFormAnimacao *janela);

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
    bool escPosAtivo = false;
    int resultadoFirmware = 0;
    int idioma = 0;
    QString portaInicial;

    // The polling workers, held by the status monitor: status page (1000 ms, 1000 ms more
    // on a network link) and drawer status (500 ms), created suspended at start-up; the busy
    // check (500 ms), created by the first busy check that finds a printer error.
    Monitor *&ThreadStatus2;
    Monitor *&ThreadStatusGaveta;
    Monitor *&ThreadVerificaBusy;

    // The program's version as major.minor.release.
    static QString versaoPrograma();

    // Looks of a page button.
    static void botaoAtivo(GradientButton *botao);
    static void botaoInativo(GradientButton *botao);

    // The page in front.
    QWidget *paginaNaFrente() const;

    // The connect routine: opens the port of the chosen interface, detects the model and
    // adapts the pages, in a job; `depois` runs after, with true when the port opened.
    void abrirConexao(bool mostrarErros, bool pularDeteccao, std::function<void(bool)> depois = {});
    // The not-connected look: only the configuration tab usable.
    void estadoDesconectado();
    // Shows or hides the status-bar indicator (icon and text together).
    void mostrarIndicador(bool visivel);
    // Opens the wired (false) or wireless (true) network dialog: focus when it is already
    // visible, otherwise shown modally.
    void abrirDialogoRede(bool semFio);
    // The post-command status check that writes the printer's state into the indicator.
    void verificarStatus();
    // The busy check start that follows the Zigbee Apply.
    void iniciarVerificacaoBusy();
    // A busy check's reading: the indicator, and the command pages and groups enabled or not.
    void mostrarBusy(const PrinterStatus::BusyCheck &b);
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

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montarJanela();
    void ligarEncaminhamentos();
    void FormCreate();
    void FormShow();
    void FormClose();
    void trocarPagina(GradientButton *botao, QWidget *pagina);
    // Runs `acao` with the hourglass cursor, until the jobs it posted have shown their outcome.
    template<typename F> void comAmpulheta(F acao);
    QList<GradientButton *> botoesDePagina() const;
    // While an operator's job runs the window keeps painting but takes no input on its pages.
    void definirOcupada(bool ocupada);

    // Stops the status monitoring and the busy check before a page switch.
    void pararMonitores();
    // Routines that belong to the settings store and the logo slots; they are called where
    // they run and do their work once those are in place.
    void carregarConfiguracoes();
    void salvarConfiguracoes();
    void salvarIdioma();
    void iniciarLogos();
    // The command-set query that the additional-commands and kanji pages run on entry.
    void consultarConjuntoComandosOutros();
    void consultarConjuntoComandosKanji();

    QWidget *m_formIP = nullptr;
    QWidget *m_formIPWLess = nullptr;
    bool m_mostrada = false;
    bool m_ocupada = false;
    bool m_fechamentoIniciado = false;
    bool m_portaFechada = false;
};
