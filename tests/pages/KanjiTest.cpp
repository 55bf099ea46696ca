// The kanji page over the recording library and host: what each button sends, the Unicode
// range's Print button, the code system's wait and box, and the entry query.
#include "PaginasDeTeste.h"
#include "pages/TfrmKanji.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

class KanjiTest : public ::testing::Test
{
protected:
    KanjiTest() { nova(); }

    // Each call builds a fresh page, binds it to the session, and then clears the library and the
    // host, so nothing sent or shown while binding is counted in a test's checks.
    void nova()
    {
        m_pagina = std::make_unique<TfrmKanji>();
        m_pagina->ligar(&m_session);
        m_lib.clear();
        m_host.clear();
    }

    template<typename T>
    T *ctl(const char *nome) const
    {
        // Looked up by object name. A missing control throws with its name, failing the test
        // instead of dereferencing null.
        T *w = m_pagina->findChild<T *>(QLatin1String(nome));
        if (!w)
            throw std::runtime_error(std::string("no control ") + nome);
        return w;
    }

    // The calls in the order they were made, as toString gives them; expected sends are written
    // with tx(...).
    QStringList chamadas() const
    {
        QStringList r;
        for (const RecordingPrinterLibrary::Call &c : m_lib.calls)
            r << c.toString();
        return r;
    }

    RecordingPrinterLibrary m_lib;
    RecordingHost m_host;
    // Declared after m_lib and m_host, which it takes, so both exist when it is built. m_pagina is
    // declared last and so is destroyed first.
    Session m_session{m_lib, m_host, PrinterThread::Mode::Inline};
    std::unique_ptr<TfrmKanji> m_pagina;
};

TEST_F(KanjiTest, KanjiModeAndCodeSystemSendOneCommandEach)
{
    struct Caso
    {
        const char *radio;
        const char *botao;
        const char *bytes;
    };
    const Caso casos[] = {
        {"rbdSeKanjiAtivar", "btoSetKanji", "1C 26"},
        {"rbdSetKanjiDesativar", "btoSetKanji", "1C 2E"},
        {"rbdJISGB2312", "btoCharCodeSystem", "1C 43 00"},
        {"rbdSHIFTJISEUCCN", "btoCharCodeSystem", "1C 43 01"},
    };
    // Each radio's command goes out as exactly one send, and a refused send still shows no box.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.radio);
        nova();
        ctl<QRadioButton>(c.radio)->setChecked(true);
        // The kanji mode Apply is connected by the main window.
        if (QLatin1String(c.botao) == QLatin1String("btoSetKanji"))
            m_pagina->btoSetKanjiCharsClick();
        else
            ctl<QPushButton>(c.botao)->click();
        EXPECT_EQ(chamadas(), QStringList{tx(c.bytes)});
        // No message, even when the printer refuses.
        m_lib.clear();
        // Scripted 0 makes the send refused for the second click.
        m_lib.script("ComandoTX", {0});
        if (QLatin1String(c.botao) == QLatin1String("btoSetKanji"))
            m_pagina->btoSetKanjiCharsClick();
        else
            ctl<QPushButton>(c.botao)->click();
        EXPECT_TRUE(m_host.boxes.isEmpty());
    }
}

TEST_F(KanjiTest, SpacingGoesRightFirstAndRefusesValuesThatDoNotFitAByte)
{
    struct Caso
    {
        const char *esquerda, *direita;
        QStringList esperado, caixas;
    };
    const QString kFaixa = QStringLiteral("The value must be between 0 and 255");
    // The right value goes first: 10 and 20 give 1C 53 14 0A, with 0x14 = 20 and 0x0A = 10.
    const Caso casos[] = {
        {"10", "20", {tx("1C 53 14 0A")}, {}},
        {"7", "3", {tx("1C 53 03 07")}, {}},
        {"0", "255", {tx("1C 53 FF 00")}, {}},
        // 300 would silently become 44 dots.
        {"10", "300", {}, {kFaixa}},
        {"-1", "10", {}, {kFaixa}},
        // The right edit is read first.
        {"a", "b", {}, {"'b' is not a valid integer value"}},
        {"a", "5", {}, {"'a' is not a valid integer value"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString("%1/%2").arg(c.esquerda, c.direita).toStdString());
        // Both edits are checked before any send, so a range or parse error sends nothing. A parse
        // error names the first edit read, which is the right one.
        nova();
        ctl<QLineEdit>("EditCharSpacingLeft")->setText(c.esquerda);
        ctl<QLineEdit>("EditCharSpacingRight")->setText(c.direita);
        ctl<QPushButton>("btoCharSpacing")->click();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        for (const Host::Box &b : m_host.boxes)
            EXPECT_EQ(b.type, Host::Error);
    }
}

TEST_F(KanjiTest, UnicodeRangeIsHexadecimalAndABadOneDisablesPrintUntilAnEditChanges)
{
    struct Caso
    {
        const char *texto;
        const char *bytes; // nullptr: nothing sent, Print disabled
    };
    // The edit is read as hexadecimal: "10" gives 10, "A" gives 0A, "ff" gives FF. An empty edit,
    // a non-hex digit, a minus sign or a leading blank sends nothing and disables Print, with no
    // box.
    const Caso casos[] = {{"10", "1B 5B 10"}, {"ff", "1B 5B FF"}, {"A", "1B 5B 0A"}, {"0", "1B 5B 00"},
                          {"G1", nullptr},    {"", nullptr},         {"-1", nullptr}, {" 1", nullptr}};
    auto *faixa = ctl<QLineEdit>("EditRangeUnicodeCharSet");
    auto *imprimir = ctl<QPushButton>("btoImprimirUnicodeCharSet");
    // No fresh page between rows. Each row begins by changing the edit, which must re-enable Print
    // after a bad row, as the ASSERT checks.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        m_lib.clear();
        faixa->setText(c.texto);
        ASSERT_TRUE(imprimir->isEnabled());
        imprimir->click();
        EXPECT_EQ(chamadas(), c.bytes ? QStringList{tx(c.bytes)} : QStringList{});
        EXPECT_EQ(imprimir->isEnabled(), c.bytes != nullptr);
        EXPECT_TRUE(m_host.boxes.isEmpty());
    }

    // A change in any of the three edits makes Print usable again.
    for (const char *edit : {"EditCharSpacingLeft", "EditCharSpacingRight", "EditRangeUnicodeCharSet"}) {
        SCOPED_TRACE(edit);
        // Puts Print back in its disabled state before each edit is tried.
        faixa->setText("G1");
        imprimir->click();
        ASSERT_FALSE(imprimir->isEnabled());
        ctl<QLineEdit>(edit)->setText("5");
        EXPECT_TRUE(imprimir->isEnabled());
    }

    m_lib.clear();
    // The supported-set button sends its single command whatever the range edit holds.
    ctl<QPushButton>("btoImprimirUnicodeSupportedCharSet")->click();
    EXPECT_EQ(chamadas(), QStringList{tx("1B 5A")});
}

TEST_F(KanjiTest, CharCodeSystemInitializesThePrinterAfterAHundredMilliseconds)
{
    struct Caso
    {
        int indice;
        QList<int> envios;
        QStringList esperado;
        QList<int> esperas;
        QStringList caixas;
    };
    // The chosen index is the last byte of the first send. If that send is refused, a box follows
    // and the wait and 1B 40 are skipped. If it passes, a 100 ms wait comes before 1B 40, whose
    // refusal shows the same box. With no item, nothing is sent at all.
    const Caso casos[] = {
        {4, {}, {tx("1D F9 37 04"), tx("1B 40")}, {100}, {}},
        {0, {}, {tx("1D F9 37 00"), tx("1B 40")}, {100}, {}},
        {3, {0}, {tx("1D F9 37 03")}, {}, {"Communication Error"}},
        {1, {1, 0}, {tx("1D F9 37 01"), tx("1B 40")}, {100}, {"Communication Error"}},
        // No item: nothing at all (it would go out as FF).
        {-1, {}, {}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.indice);
        nova();
        ctl<QComboBox>("cbCharCodeSystem")->setCurrentIndex(c.indice);
        m_lib.script("ComandoTX", c.envios);
        ctl<QPushButton>("btoCodeSystem")->click();
        EXPECT_EQ(chamadas(), c.esperado);
        EXPECT_EQ(m_host.waits, c.esperas);
        EXPECT_EQ(m_host.boxTexts(), c.caixas);
        for (const Host::Box &b : m_host.boxes) {
            // The translated message box.
            EXPECT_EQ(b.type, Host::Error);
            EXPECT_EQ(b.caption, "Error");
            EXPECT_EQ(b.buttons, int(QMessageBox::Ok));
        }
    }
}

TEST_F(KanjiTest, EntryQueryDisablesKanjiModeForANativePrinter)
{
    struct Caso
    {
        const char *nome;
        QByteArray resposta;
        bool habilitado;
    };
    // A reply byte of 0 disables Apply; a byte of 1, or no reply, leaves it enabled. In every case
    // the session stays out of native mode.
    const Caso casos[] = {{"native", QByteArray(1, '\0'), false},
                          {"ESC/POS", QByteArray(1, '\x01'), true},
                          {"no reply", {}, true}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        nova();
        // Set before entry; the expected calls below are what entry makes with it set.
        m_session.serialVirtual = true;
        auto *aplicar = ctl<QPushButton>("btoSetKanji");
        // Opposite state first, so the entry query itself must set the button.
        aplicar->setEnabled(!c.habilitado);
        if (!c.resposta.isEmpty())
            m_lib.scriptReply("ComandoRX", c.resposta);
        m_pagina->FrameEnter();
        // Flow control goes to 0 for the query and to 2 after the one-byte read, with one 10 ms
        // wait.
        EXPECT_EQ(chamadas(), (QStringList{"ConfigFlowControl(0)", tx("1D F9 43 00"), "ComandoRX(1)",
                                           "ConfigFlowControl(2)"}));
        EXPECT_EQ(m_host.waits, QList<int>{10});
        EXPECT_EQ(aplicar->isEnabled(), c.habilitado);
        EXPECT_FALSE(m_session.modoNativo.isNative());
    }
}

} // namespace
