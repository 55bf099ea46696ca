// The remembered settings through the whole window: what the operator chose on every page
// comes back after a restart, and a partial or odd store never costs a control its design.
#include "JanelaDeTeste.h"

#include "SettingsStore.h"
#include "pages/TfrmBitmap.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>

namespace {

// Every helper and test here reads and writes this one application-wide store, so a value written
// by one step is what the next criar() or reiniciar() reads.
SettingsStore &store() { return SettingsStore::application(); }

// A store holding exactly these values, as a previous run would have left it.
void guardar(const QList<QPair<QString, RegistryFile::Data>> &valores)
{
    // Clearing first means the store holds only the listed values, and every other key is absent,
    // so the window must fall back on its design values for those.
    limparConfiguracoes();
    // Each pair is stored with its own kind, QString or qint32, so a test can store a value of the
    // wrong kind on purpose, such as TaxaSerial as text.
    for (const auto &[nome, dado] : valores)
        store().set(nome, dado);
    // Saving and then reloading makes the next window read these values from the saved file rather
    // than from values still in memory. A failed save returns from guardar only, not from the
    // calling test.
    ASSERT_TRUE(store().save());
    store().reload();
}

} // namespace

// The page accessors are public so the lambdas in the table of cases, which take the fixture by
// reference, can reach the pages; reiniciar is called only from the tests' own bodies.
class ConfiguracoesJanela : public JanelaDeTeste
{
protected:
    // Closes the window as the operator does (the settings are saved) and starts a new one.
    void reiniciar()
    {
        // The visibility check confirms the close actually went through before the store is read
        // back; a refused close would leave the old window and nothing written.
        janela().close();
        ASSERT_FALSE(janela().isVisible());
        // Reload so the next window reads what the close wrote, not values cached in memory.
        store().reload();
        // The new window replaces the old one, so pointers taken from the old window's pages are
        // stale after this.
        criar();
    }

public:
    using JanelaDeTeste::janela;
    // Each accessor follows the current window's page pointer, so after reiniciar() or criar() it
    // reaches the new window's page.
    TfrmConfiguracao &conf() { return *janela().frmConfiguracao1; }
    // The bitmap page sits one level down, inside the window's frmBitmap1 frame.
    TfrmBitmap &bitmap() { return *janela().frmBitmap1->frmBitmap1; }
    TfrmCodigoBarras &barras() { return *janela().frmCodigoBarras1; }
    TfrmImpressao &texto() { return *janela().frmImpressao1; }
    TfrmOutros &outros() { return *janela().frmOutros1; }
    TfrmKanji &kanji() { return *janela().frmKanji1; }
};

// Every kind of value on every page: set in one run, back in the next.
TEST_F(ConfiguracoesJanela, EscolhasDeTodasAsPaginasVoltamAposReiniciar)
{
    // One row of the table: a name for failure messages, a step that makes the choice, and a check
    // that reports whether the choice holds.
    struct Caso
    {
        // Printed with any failing expectation so the failing case can be told apart.
        const char *oque;
        std::function<void(ConfiguracoesJanela &)> escolher;
        std::function<bool(ConfiguracoesJanela &)> voltou;
    };
    // Quotes, a backslash, an accented letter and a CJK character are stored as barcode data; they
    // need escaping or non-ASCII encoding in a text store and must come back unchanged.
    const QString kDados = QStringLiteral("A \"q\" \\ é 中");
    // Where a choice unlocks other controls, the check also asks that those controls come back
    // enabled, so a restore that sets the value without its side effect fails.
    const std::vector<Caso> casos = {
        {"bitmap sizes and rotation",
         [](auto &t) { t.bitmap().txtAtributoAltura->setText("80"); t.bitmap().txtAtributoLargura->setText("70");
                       t.bitmap().txtAtributoRotacionar->setText("90"); },
         [](auto &t) { return t.bitmap().txtAtributoAltura->text() == "80" && t.bitmap().txtAtributoLargura->text() == "70"
                              && t.bitmap().txtAtributoRotacionar->text() == "90"; }},
        {"bitmap special with custom size",
         [](auto &t) { t.bitmap().chkEspecial->setChecked(true); t.bitmap().gpdAtributoPersonalizado->setChecked(true); },
         [](auto &t) { return t.bitmap().chkEspecial->isChecked() && t.bitmap().gpdAtributoPersonalizado->isChecked()
                              && t.bitmap().gpdAtributoPersonalizado->isEnabled() && t.bitmap().txtAtributoAltura->isEnabled(); }},
        {"bitmap portrait and Floyd",
         [](auto &t) { t.bitmap().rdbFormatoRetrato->setChecked(true); t.bitmap().rdbFloyde->setChecked(true); },
         [](auto &t) { return t.bitmap().rdbFormatoRetrato->isChecked() && t.bitmap().rdbFloyde->isChecked(); }},
        {"barcode symbology and data with quotes, backslash, non-ASCII",
         [kDados](auto &t) { t.barras().ComboBox1->setCurrentIndex(2); t.barras().Edit1->setText(kDados); },
         [kDados](auto &t) { return t.barras().ComboBox1->currentIndex() == 2 && t.barras().Edit1->text() == kDados; }},
        {"barcode radios",
         [](auto &t) { t.barras().rdbLarguraGrosso->setChecked(true); t.barras().rdbPosicaoSem->setChecked(true);
                       t.barras().rdbFonteNormal->setChecked(true); },
         [](auto &t) { return t.barras().rdbLarguraGrosso->isChecked() && t.barras().rdbPosicaoSem->isChecked()
                              && t.barras().rdbFonteNormal->isChecked(); }},
        {"text formatting on, with its controls usable",
         [](auto &t) { t.texto().chkFormatado->setChecked(true); t.texto().rdbImpressaoElite->setChecked(true); },
         [](auto &t) { return t.texto().chkFormatado->isChecked() && t.texto().rdbImpressaoElite->isChecked()
                              && t.texto().rdbImpressaoElite->isEnabled(); }},
        {"text checks",
         [](auto &t) { for (QCheckBox *c : {t.texto().chkFormatacaoNegrito, t.texto().chkFormatacaoItalico,
                                            t.texto().chkFormatacaoSublinhado, t.texto().chkFormatacaoExpandido,
                                            t.texto().chkQuadrupleSize, t.texto().chkKanji, t.texto().chkLarguraDupla,
                                            t.texto().chkAlturaDupla}) c->setChecked(true); },
         [](auto &t) { for (QCheckBox *c : {t.texto().chkFormatacaoNegrito, t.texto().chkFormatacaoItalico,
                                            t.texto().chkFormatacaoSublinhado, t.texto().chkFormatacaoExpandido,
                                            t.texto().chkQuadrupleSize, t.texto().chkKanji, t.texto().chkLarguraDupla,
                                            t.texto().chkAlturaDupla}) if (!c->isChecked()) return false;
                       // True only when all eight boxes are checked; a single unchecked box fails
                       // the case.
                       return true; }},
        {"text file mode and name",
         [](auto &t) { t.texto().cbPrintFile->setChecked(true); t.texto().ePrintFilename->setText("C:\\dir\\a b.txt"); },
         [](auto &t) { return t.texto().cbPrintFile->isChecked() && t.texto().ePrintFilename->text() == "C:\\dir\\a b.txt"; }},
        {"interface Ethernet and its address",
         [](auto &t) { t.conf().rdbEthernet->setChecked(true);
                       // The four octets are given in order. The check reads the first and last
                       // octets and also requires the Ethernet panel in front, so restoring the
                       // interface must bring its panel forward too.
                       t.conf().definirEnderecoEthernet({"192", "168", "0", "7"}); },
         [](auto &t) { return t.conf().rdbEthernet->isChecked() && t.conf().EdtIPConf1->text() == "192"
                              && t.conf().EdtIPConf4->text() == "7" && t.conf().painelNaFrente() == t.conf().PanelEthernet; }},
        {"serial port COM12 that the list lacks, rate and flow control",
         [](auto &t) { t.conf().cmbPorta->setEditText("COM12"); t.conf().cmbTaxaTransmissao->setCurrentIndex(3);
                       // COM12 is typed into the editable combo, not picked from its list, so it
                       // must come back even though the list lacks it. The window's portaInicial
                       // must match it as well.
                       t.conf().cmbFlowControl->setCurrentIndex(2); },
         [](auto &t) { return t.conf().cmbPorta->currentText() == "COM12" && t.conf().cmbTaxaTransmissao->currentIndex() == 3
                              && t.conf().cmbFlowControl->currentIndex() == 2 && t.janela().portaInicial == "COM12"; }},
        {"Zigbee port, rate and address",
         [](auto &t) { t.conf().cbZigbeePort->setEditText("COM40"); t.conf().cbZigbeeRate->setCurrentIndex(0);
                       // Only two of the three Zigbee address parts are set; ZigbeeMac1 keeps its
                       // value.
                       t.conf().eZigbeeMac2->setText("0A"); t.conf().eZigbeeMac0->setText("0C"); },
         [](auto &t) { return t.conf().cbZigbeePort->currentText() == "COM40" && t.conf().cbZigbeeRate->currentIndex() == 0
                              && t.conf().eZigbeeMac2->text() == "0A" && t.conf().eZigbeeMac0->text() == "0C"; }},
        {"printer address and mask",
         [](auto &t) { t.conf().edtIp1->setText("172"); t.conf().edtIP4->setText("9"); t.conf().edtMask4->setText("0"); },
         [](auto &t) { return t.conf().edtIp1->text() == "172" && t.conf().edtIP4->text() == "9"
                              && t.conf().edtMask4->text() == "0" && t.conf().EdtMask3->text() == "225"; }},
        {"intensity, priority, SPP and cut timing",
         [](auto &t) { t.conf().cmbQualidade->setCurrentIndex(1); t.conf().cmbPrioridade->setCurrentIndex(1);
                       // Four settings of the configuration page in one case, each checked by
                       // index or text after the restart.
                       t.conf().cbSPP->setChecked(true); t.conf().EdtAjusteCorte->setText("7"); },
         [](auto &t) { return t.conf().cmbQualidade->currentIndex() == 1 && t.conf().cmbPrioridade->currentIndex() == 1
                              && t.conf().cbSPP->isChecked() && t.conf().EdtAjusteCorte->text() == "7"; }},
        {"buzzer texts",
         [](auto &t) { t.outros().EditBuzzerTimes->setText("3"); t.outros().EditBezzerTempoLigado->setText("200");
                       // The field name EditBezzerTempoLigado is used as it stands.
                       t.outros().EditBuzzerTempoDesligado->setText("300"); },
         [](auto &t) { return t.outros().EditBuzzerTimes->text() == "3" && t.outros().EditBezzerTempoLigado->text() == "200"
                              && t.outros().EditBuzzerTempoDesligado->text() == "300"; }},
        {"ESC/POS command set",
         [](auto &t) { t.janela().escPosAtivo = true; },
         [](auto &t) { return t.janela().escPosAtivo && t.outros().rdbPOS->isChecked(); }},
        {"kanji texts, radios and code system",
         [](auto &t) { t.kanji().EditCharSpacingLeft->setText("4"); t.kanji().EditCharSpacingRight->setText("6");
                       // Texts, radios and the code system index are set together and all must
                       // return.
                       t.kanji().EditRangeUnicodeCharSet->setText("12"); t.kanji().rbdSeKanjiAtivar->setChecked(true);
                       t.kanji().rbdJISGB2312->setChecked(true); t.kanji().cbCharCodeSystem->setCurrentIndex(1); },
         [](auto &t) { return t.kanji().EditCharSpacingLeft->text() == "4" && t.kanji().EditCharSpacingRight->text() == "6"
                              && t.kanji().EditRangeUnicodeCharSet->text() == "12" && t.kanji().rbdSeKanjiAtivar->isChecked()
                              && t.kanji().rbdJISGB2312->isChecked() && t.kanji().cbCharCodeSystem->currentIndex() == 1; }},
    };

    // Each case is first checked before its choice, so a case that would pass on design values
    // alone is reported instead of passing unnoticed.
    criar();
    for (const Caso &c : casos) {
        // EXPECT rather than ASSERT: a case already true is reported, its choice is still made,
        // and the rest of the table runs.
        EXPECT_FALSE(c.voltou(*this)) << "already so before the choice: " << c.oque;
        c.escolher(*this);
    }
    // One restart covers all cases at once, so choices on different pages must not overwrite one
    // another in the store.
    reiniciar();
    for (const Caso &c : casos)
        EXPECT_TRUE(c.voltou(*this)) << c.oque;
}

// A first run writes every value, in the store's order, with its kind; the memo is written
// with CR LF and never read back.
TEST_F(ConfiguracoesJanela, PrimeiroFechamentoGravaTodosOsValoresEmOrdem)
{
    // The language Apply of the first show stores the language at once, before anything else.
    const QStringList kOrdem = {
        "LanguageFile", "BitmapAltura", "BitmapLargura", "BitmapRotacao", "BitmapAjustarPersonalizar", "BitmapEspecial",
        "BitmapFormato", "BitmapRender", "BarrasTipoCodigo", "BarrasCodigo", "BarrasLargura", "BarrasPosicao",
        "BarrasFonte", "ImpressaoFormatado", "ImpressaoMemo", "ImpressaoTipoFonte", "ImpressaoNegrito",
        "ImpressaoItalico", "ImpressaoSublinhado", "ImpressaoExpandido", "PrintFile", "PrintFilename",
        "QuadrupleSize", "CheckKanji", "CheckLarguraDupla", "CheckAlturaDupla", "ConfiguracaoQualidade",
        "ConfiguracaoLargura", "ConfiguracaoPrioridade", "Comunicacao", "PortaSerial", "PortaParalela",
        "TaxaSerial", "FlowControl", "InterfaceUSB", "ZigbeePort", "ZigbeeRate", "ZigbeeMac2", "ZigbeeMac1",
        "ZigbeeMac0", "IP_Comunicacao", "IP", "Mascara", "SPP", "AjusteCorte", "OutrosBuzzerTimes",
        "OutrosBuzzerLigado", "OutrosBuzzerDesligado", "EscPos", "CharSpacingLeft", "CharSpacingRight",
        "RangeUnicodeCharSet", "KanjiChars", "CharCodeSystemKanji", "CharCodeSystem",
        "LinguagemImpressora", "PrinterLanguage", "ConfiguracaoLinguagem"};
    // The names stored as text; every other name in kOrdem must be stored as a number, and the
    // loop below checks each stored value's kind against this list.
    const QStringList kTextos = {"LanguageFile", "BitmapAltura", "BitmapLargura", "BitmapRotacao", "BarrasCodigo", "ImpressaoMemo",
                                 "PrintFilename", "ZigbeeMac2", "ZigbeeMac1", "ZigbeeMac0", "IP_Comunicacao", "IP",
                                 "Mascara", "AjusteCorte", "OutrosBuzzerTimes", "OutrosBuzzerLigado",
                                 "OutrosBuzzerDesligado", "CharSpacingLeft", "CharSpacingRight", "RangeUnicodeCharSet"};

    // No key yet, so the close below is the store's first write.
    EXPECT_FALSE(store().chaveExiste());
    criar();
    // The memo is given LF line breaks; the store is expected to hold CR LF, while the next
    // window's memo comes back empty.
    janela().frmImpressao1->memTexto->setPlainText("line 1\nline 2");
    reiniciar();

    QStringList nomes;
    // values() gives entries in stored order, so collecting the names checks both the complete set
    // and its order in one comparison with kOrdem.
    for (const RegistryFile::Value &v : store().values()) {
        nomes << v.name;
        const bool texto = std::holds_alternative<QString>(v.data);
        EXPECT_EQ(texto, kTextos.contains(v.name)) << v.name.toStdString();
    }
    EXPECT_EQ(nomes, kOrdem);
    // Design values as stored by a first run.
    EXPECT_EQ(store().integer("Comunicacao"), 2);
    EXPECT_EQ(store().integer("TaxaSerial"), 6);
    EXPECT_EQ(store().integer("ConfiguracaoQualidade"), 2);
    EXPECT_EQ(store().text("Mascara"), QString("255.255.225.222"));
    EXPECT_EQ(store().text("ImpressaoMemo"), QString("line 1\r\nline 2"));
    // The memo is written but not loaded, so the new window's memo is empty although the store
    // holds the text.
    EXPECT_TRUE(texto().memTexto->toPlainText().isEmpty());
}

// Stored values that are missing, of another kind or out of range leave the design values.
TEST_F(ConfiguracoesJanela, ValoresAusentesOuEstranhosMantemOProjeto)
{
    // "x" is valid text and is taken; TaxaSerial has the wrong kind; 99 is past the quality list;
    // 7 is no barcode width choice; "10.2" has only two of the four address parts.
    guardar({{"BarrasCodigo", QString("x")},
             {"TaxaSerial", QString("not a number")},
             {"ConfiguracaoQualidade", qint32(99)},
             {"BarrasLargura", qint32(7)},
             {"IP_Comunicacao", QString("10.2")}});
    criar();
    EXPECT_EQ(barras().Edit1->text(), "x");
    // Comunicacao is absent here, so the design interface, USB, stays checked.
    EXPECT_TRUE(conf().rdbUsb->isChecked()) << "a missing Comunicacao is not Serial";
    EXPECT_EQ(conf().cmbTaxaTransmissao->currentIndex(), 6) << "not 1200 baud";
    EXPECT_EQ(conf().cmbQualidade->currentIndex(), 2) << "not Low intensity";
    EXPECT_TRUE(barras().rdbLarguraMedio->isChecked());
    // "10.2" sets the first octet to 10, while the fourth, missing from the text, keeps its design
    // 250.
    EXPECT_EQ(conf().EdtIPConf1->text(), "10");
    EXPECT_EQ(conf().EdtIPConf4->text(), "250");
    // Keys never stored keep their design values: priority 0 and kanji left spacing "10".
    EXPECT_EQ(conf().cmbPrioridade->currentIndex(), 0);
    EXPECT_EQ(kanji().EditCharSpacingLeft->text(), "10");
}

// Values with a rule of their own.
TEST_F(ConfiguracoesJanela, RegrasParticularesDaCarga)
{
    // Interface 5 is Zigbee, and Zigbee is stored as 5.
    guardar({{"Comunicacao", qint32(5)}});
    // Stored 5 must select the Zigbee radio and bring its panel to the front.
    criar();
    EXPECT_TRUE(conf().rdbZigbee->isChecked());
    EXPECT_EQ(conf().painelNaFrente(), conf().PanelZigbee);
    reiniciar();
    // The close writes 5 back, so the mapping holds in both directions.
    EXPECT_EQ(store().integer("Comunicacao"), 5);

    // The size choice is ignored while "Ativar Especial" is off.
    guardar({{"BitmapEspecial", qint32(0)}, {"BitmapAjustarPersonalizar", qint32(1)}});
    criar();
    EXPECT_FALSE(bitmap().chkEspecial->isChecked());
    EXPECT_FALSE(bitmap().gpdAtributoPersonalizado->isChecked());
    // With special mode off, the custom size edits stay disabled as well.
    EXPECT_FALSE(bitmap().txtAtributoAltura->isEnabled());

    // With it on, 0 fits the page: the width and height edits are off.
    guardar({{"BitmapEspecial", qint32(1)}, {"BitmapAjustarPersonalizar", qint32(0)}});
    // Special on with 0 selects the fit option, and both size edits are disabled.
    criar();
    EXPECT_TRUE(bitmap().chkEspecial->isChecked());
    EXPECT_TRUE(bitmap().rdbAtributoAjustar->isChecked());
    EXPECT_FALSE(bitmap().txtAtributoAltura->isEnabled());
    EXPECT_FALSE(bitmap().txtAtributoLargura->isEnabled());

    // EscPos 0 checks the native set.
    guardar({{"EscPos", qint32(0)}});
    // EscPos 0 leaves escPosAtivo false and checks rdbVexa instead of rdbPOS.
    criar();
    EXPECT_FALSE(janela().escPosAtivo);
    EXPECT_TRUE(outros().rdbVexa->isChecked());
}

// Serial port numbers: 1-255 come back as "COM<n>"; others keep the design port (COM70000
// must not become COM4464 through its low 16 bits).
TEST_F(ConfiguracoesJanela, PortaSerialForaDaFaixaMantemAPortaDeProjeto)
{
    // The design port is read from a first window before this test stores anything.
    criar();
    const QString projeto = conf().cmbPorta->currentText();
    // 70000 and 4464 share their low 16 bits, as 70000 - 65536 = 4464. 256 is just above the
    // accepted range, 0 and -1 are below it, and all must be rejected.
    for (const qint32 n : {70000, 4464, 256, 0, -1}) {
        guardar({{"PortaSerial", n}, {"ZigbeePort", n}});
        criar();
        EXPECT_EQ(conf().cmbPorta->currentText(), projeto) << n;
        // For Zigbee the check is only that the port is not COM followed by the low 16 bits; for
        // -1 that would be COM65535.
        EXPECT_FALSE(conf().cbZigbeePort->currentText().startsWith("COM" + QString::number(n & 0xFFFF))) << n;
    }
    // 255, the top of the range, is accepted as COM255.
    guardar({{"PortaSerial", qint32(255)}});
    criar();
    EXPECT_EQ(conf().cmbPorta->currentText(), "COM255");
}

// The stored paper width waits for the width list, which model detection fills; until then a
// close keeps it.
TEST_F(ConfiguracoesJanela, LarguraGuardadaEsperaAListaDeLarguras)
{
    // Index 8 is stored while the window has no width list yet.
    guardar({{"ConfiguracaoLargura", qint32(8)}});
    criar();
    // The list is empty until model detection fills it.
    EXPECT_EQ(conf().cmbLargura->count(), 0);
    // Closing with the empty list still leaves 8 stored, so a pending width is not lost to an
    // empty selection.
    reiniciar();
    EXPECT_EQ(store().integer("ConfiguracaoLargura"), 8);

    // The first fill of the list applies the pending stored index 8.
    conf().adaptarModelo(false);
    EXPECT_EQ(conf().cmbLargura->currentIndex(), 8);
    // Later refills keep the operator's position as before.
    conf().cmbLargura->setCurrentIndex(2);
    // A second fill keeps the operator's index 2, so the stored index is applied only to the first
    // fill.
    conf().adaptarModelo(true);
    EXPECT_EQ(conf().cmbLargura->currentIndex(), 2);
    reiniciar();
    // The close now stores the operator's 2.
    EXPECT_EQ(store().integer("ConfiguracaoLargura"), 2);
}

// The stored language reaches the language label before the first show, decides the
// interface language, and is never replaced by an empty selection.
TEST_F(ConfiguracoesJanela, IdiomaGuardadoSobreviveAoInicio)
{
    // Each stored file name maps to the expected idioma: 0, 2 and 1 for the first three. cn.vh
    // also gives 1, and other.vh, which is never copied, falls back to 1.
    for (const auto &[arquivo, idioma] : std::vector<std::pair<QString, int>>{
             {"ptbr.vh", 0}, {"es.vh", 2}, {"en.vh", 1}, {"cn.vh", 1}, {"other.vh", 1}}) {
        // The language files are copied fresh into the test folder on every pass, each old copy
        // removed first, because QFile::copy will not overwrite an existing file.
        for (const char *vh : {"ptbr.vh", "es.vh", "en.vh", "cn.vh"}) {
            QFile::remove(m_pasta.filePath(vh));
            ASSERT_TRUE(QFile::copy(QStringLiteral(VARNHOLT_LANG_DIR "/") + vh, m_pasta.filePath(vh)));
        }
        guardar({{"LanguageFile", arquivo}});
        criar();
        EXPECT_EQ(janela().idioma, idioma) << arquivo.toStdString();
        // The label shows the stored name even for other.vh, whose file is absent.
        EXPECT_EQ(conf().lblLanguageFile->text(), arquivo);
        // A stored language whose file is gone gives way to the language the list falls back on.
        if (arquivo == "other.vh")
            continue;
        // Closing saves again, and the stored name must survive that save unchanged.
        reiniciar();
        EXPECT_EQ(store().text("LanguageFile"), arquivo) << "the stored language is kept";
    }
}
