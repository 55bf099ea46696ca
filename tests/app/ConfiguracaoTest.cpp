// Design state of the configuration page and of the progress window, as built.
#include "QtImpressao.h"
#include "app/TFormAnimacao.h"
#include "pages/TfrmConfiguracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Collects the item texts in list order, giving an empty list for a list with no items.
QStringList itens(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

TEST(ConfiguracaoDesign, ListsAndTheirSelection)
{
    // The page is built on its own, with no session, so only its state as constructed is checked.
    TfrmConfiguracao p;
    struct Caso { const char *nome; QStringList itens; QString texto; };
    const QStringList com = {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7"};
    // Each case holds the object name, every item in order and the current text. An empty list
    // with "" means nothing is selected at construction.
    const Caso casos[] = {
        {"cmbUSB", {"USB"}, "USB"},
        {"cmbPorta", com, "COM1"},
        {"cmbTaxaTransmissao", {"1200", "2400", "4800", "9600", "19200", "38400", "115200"}, "115200"},
        // The item a serial connect applies until another is chosen.
        {"cmbFlowControl", {"CTS/RTS", "DTR/DSR", "XON/XOFF", "None"}, "CTS/RTS"},
        {"cmbParalela", {"LPT1", "LPT2", "LPT3", "LPT4"}, "LPT1"},
        {"cbZigbeePort", com, "COM1"},
        {"cbZigbeeRate", {"115200", "57600", "38400", "19200", "9600"}, "57600"},
        {"cmbQualidade", {"Baixa", QString::fromUtf8("Média"), "Normal", "Alta", QString::fromUtf8("Altíssima")},
         "Normal"},
        {"cmbLargura", {}, ""},
        {"cmbPrioridade", {"Velocidade", "Qualidade"}, "Velocidade"},
        {"cbLanguage", {}, ""},
    };
    for (const Caso &c : casos) {
        auto *lista = p.findChild<QComboBox *>(c.nome);
        // ASSERT ends the test when a list is missing, so the lines after it never use a null
        // pointer.
        ASSERT_NE(lista, nullptr) << c.nome;
        EXPECT_EQ(itens(lista), c.itens) << c.nome;
        EXPECT_EQ(lista->currentText(), c.texto) << c.nome;
    }
    EXPECT_TRUE(p.cmbPorta->isEditable());
    EXPECT_TRUE(p.cbZigbeePort->isEditable());
}

TEST(ConfiguracaoDesign, CaptionsValuesAndVisibility)
{
    TfrmConfiguracao p;
    EXPECT_EQ(p.size(), QSize(738, 362));
    struct Texto { const char *nome; const char *texto; };
    const Texto textos[] = {
        {"rdbUsb", "USB"}, {"rdbSerial", "Serial"}, {"rdbParalela", "Paralela"}, {"rdbEthernet", "Ethernet"},
        {"rdbWireless", "Wireless"}, {"rdbZigbee", "Zigbee"}, {"btoAplicarUSB", "Aplicar"},
        {"lblPorta", "Porta"}, {"lblTaxaTransmissao", "Taxa"}, {"btoAplicarSerial", "Aplicar"},
        {"BT_Refresh", "Refresh"}, {"cbSPP", "SPP"}, {"btoEthernet", "Aplicar"}, {"btoProcurar", "Procurar"},
        {"lZigbeeMac", "MAC"}, {"btZigbeeApply", "Aplicar"}, {"RbApplyWireless", "Aplicar"},
        {"RbConfig", "Configurar"}, {"lblQualidade", "Intensidade"}, {"lblLargura", "Largura"},
        {"lblPrioridade", "Prioridade"}, {"btoAplicarImpressao", "Aplicar"}, {"lblTemporizacao", "Temporização"},
        {"btoAplicarAjusteCorte", "Aplicar"}, {"btoTestarAjusteCorte", "Testar"}, {"RD_OP_RX7300", "RX7300-TH"},
        {"RD_OP_RX7100", "RX7100-TH"}, {"btoFirmware", "Carregar"}, {"btoAtualizarFirm", "Atualizar"},
        {"lblFirmware", "Nenhum firmware selecionado."}, {"lblLanguage", "Linguagem"},
        {"lblLanguageFile", "empty"}, {"RbLinguaAplicar", "Aplicar"},
    };
    // The text comes from a button or a label. Any other widget type leaves it empty, which fails
    // unless "" is expected.
    for (const Texto &t : textos) {
        QWidget *w = p.findChild<QWidget *>(t.nome);
        ASSERT_NE(w, nullptr) << t.nome;
        QString texto;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            texto = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            texto = l->text();
        // Decoded as UTF-8 because some captions, such as "Temporização", carry accented
        // characters.
        EXPECT_EQ(texto, QString::fromUtf8(t.texto)) << t.nome;
    }
    // The group boxes are checked by title, which the button or label lookup above does not read.
    EXPECT_EQ(p.GroupPrinting->title(), QString::fromUtf8("Impressão (ESC/Vexa apenas)"));
    EXPECT_EQ(p.gbPartialCutAdjust->title(), "Ajuste de Corte Parcial");
    EXPECT_EQ(p.GroupFirmware->title(), "Atualizar firmware");
    EXPECT_EQ(p.GroupAplicativo->title(), "Aplicativo");
    EXPECT_EQ(p.GroupIP->title(), "IP - Ethernet  / Wi-Fi");

    // The Ethernet, wireless and group address fields all start with the same four parts, while
    // the mask fields hold their own values.
    const QStringList ip = {"10", "1", "1", "250"};
    const QLineEdit *ethernet[] = {p.EdtIPConf1, p.EdtIPConf2, p.EdtIPConf3, p.EdtIPConf4};
    const QLineEdit *wireless[] = {p.EditIP1, p.EditIP2, p.EditIP3, p.EditIP4};
    const QLineEdit *grupo[] = {p.edtIp1, p.edtIp2, p.edtIP3, p.edtIP4};
    const QLineEdit *mascara[] = {p.EdtMask1, p.EdtMask2, p.EdtMask3, p.edtMask4};
    const QStringList mascaras = {"255", "255", "225", "222"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ethernet[i]->text(), ip[i]);
        EXPECT_EQ(wireless[i]->text(), ip[i]);
        EXPECT_EQ(grupo[i]->text(), ip[i]);
        EXPECT_EQ(mascara[i]->text(), mascaras[i]);
    }
    EXPECT_EQ(p.EdtAjusteCorte->text(), "5");
    EXPECT_EQ(p.EdtAjusteCorte->maxLength(), 3);
    // A missing property gives an invalid QVariant whose toInt() is 0, so this passes whether the
    // tag is 0 or was never set.
    EXPECT_EQ(p.btoAplicarAjusteCorte->property("tag").toInt(), 0);
    for (const QLineEdit *mac : {p.eZigbeeMac2, p.eZigbeeMac1, p.eZigbeeMac0}) {
        EXPECT_EQ(mac->maxLength(), 2);
        EXPECT_TRUE(mac->text().isEmpty());
    }
    EXPECT_TRUE(p.rdbUsb->isChecked());
    EXPECT_TRUE(p.RD_OP_RX7300->isChecked());
    EXPECT_FALSE(p.cbSPP->isChecked());

    // isHidden reports an explicit hide. isVisible would be false for every child of a page that
    // was never shown, so it could not tell these widgets apart.
    for (QWidget *oculto : {static_cast<QWidget *>(p.cmbUSB), static_cast<QWidget *>(p.lblUSBInterface),
                            static_cast<QWidget *>(p.lMode), static_cast<QWidget *>(p.lblPapelImpressao),
                            static_cast<QWidget *>(p.btoTestarAjusteCorte),
                            static_cast<QWidget *>(p.gbPartialCutAdjust), static_cast<QWidget *>(p.GroupIP),
                            static_cast<QWidget *>(p.cbLanguageFiles), static_cast<QWidget *>(p.lblLanguageFile)})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    // The USB panel is in front, matching the checked USB radio button.
    EXPECT_EQ(p.painelNaFrente(), p.PanelUsb);
}

TEST(ConfiguracaoDesign, EveryControlIsNamedAsItsMember)
{
    TfrmConfiguracao p;
    const QList<QWidget *> membros = {
        p.gpbAmbientacao, p.PanelUsb, p.PanelSerial, p.PanelParalela, p.PanelEthernet, p.PanelZigbee,
        p.PanelWireless, p.Label1, p.Label2, p.lIpAddress, p.lZigbeePort, p.lZigbeeRate, p.lblPortaParalela,
        p.GroupPrinting, p.gbPartialCutAdjust, p.GroupFirmware, p.GroupAplicativo, p.GroupIP, p.lblIP,
        p.lblMascara};
    // findChild returns the first match, so a name shared with an earlier child returns that child
    // and fails the comparison.
    for (QWidget *w : membros) {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->objectName().isEmpty());
        EXPECT_EQ(p.findChild<QWidget *>(w->objectName()), w) << w->objectName().toStdString();
    }
}

TEST(FormAnimacaoDesign, BarTimerAndLabels)
{
    TFormAnimacao f;
    EXPECT_EQ(f.objectName(), "FormAnimacao");
    EXPECT_EQ(f.size(), QSize(333, 78));
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(f.findChild<QLabel *>("Label12")->text(), "Aguarde..");
    EXPECT_TRUE(f.findChild<QLabel *>("lblmsg")->isHidden());
    auto *barra = f.findChild<QProgressBar *>("rbProgress");
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->minimum(), 0);
    EXPECT_EQ(barra->maximum(), 100);
    EXPECT_EQ(barra->value(), 0);
    EXPECT_TRUE(barra->isTextVisible());
    auto *timer = f.findChild<QTimer *>("TimerProgress");
    ASSERT_NE(timer, nullptr);
    // A one-millisecond interval, with the timer stopped until something starts it.
    EXPECT_EQ(timer->interval(), 1);
    EXPECT_FALSE(timer->isActive());
}

} // namespace
