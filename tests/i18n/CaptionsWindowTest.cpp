// The caption routine over the whole window: after English is applied no Portuguese text is
// left in the window or the network dialogs; the Chinese captions fit their controls; the
// language Apply stores its choice at once;
// the barcode data and the list positions survive a change of language.
#include "JanelaDeTeste.h"

#include "SettingsStore.h"
#include "dialogs/TFormIP.h"
#include "dialogs/TFormIPWLess.h"
#include "pages/Captions.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmConfiguracao.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

const char *const kFiles[] = {"en.vh", "ptbr.vh", "es.vh", "cn.vh"};

QHash<QString, QString> readLanguage(const char *name)
{
    QHash<QString, QString> values;
    QFile f(QStringLiteral(VARNHOLT_LANG_DIR "/") + QLatin1String(name));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    return values;
}

// Every text a widget shows, with where it is.
QList<std::pair<QString, QString>> textsOf(QWidget *top)
{
    QList<std::pair<QString, QString>> texts;
    QList<QWidget *> all{top};
    all << top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        const QString where = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
        if (w->isWindow())
            texts.append({where + QStringLiteral(" (title)"), w->windowTitle()});
        if (auto *g = qobject_cast<QGroupBox *>(w))
            texts.append({where, g->title()});
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            texts.append({where, b->text()});
        else if (auto *l = qobject_cast<QLabel *>(w))
            texts.append({where, l->text()});
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.append({where + QStringLiteral(" item %1").arg(i), c->itemText(i)});
        else if (auto *t = qobject_cast<QTableWidget *>(w))
            for (int i = 0; i < t->columnCount(); ++i)
                if (!t->isColumnHidden(i) && t->horizontalHeaderItem(i))
                    texts.append({where + QStringLiteral(" column %1").arg(i), t->horizontalHeaderItem(i)->text()});
    }
    return texts;
}

QString captionOf(QWidget *w)
{
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

// Why a caption does not fit its control (empty when it does), measured with the control's
// own font and the application style.
QString overflow(QWidget *w)
{
    const QFontMetrics fm = w->fontMetrics();
    int needed = 0;
    if (auto *group = qobject_cast<QGroupBox *>(w)) {
        needed = group->title().isEmpty() ? 0 : fm.horizontalAdvance(group->title()) + 16;
    } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
        needed = w->sizeHint().width();
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        needed = fm.horizontalAdvance(button->text()) + 12;
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->wordWrap())
            return label->heightForWidth(label->width()) > label->height()
                       ? QStringLiteral("wrapped text taller than %1").arg(label->height())
                       : QString();
        needed = fm.horizontalAdvance(label->text());
    } else if (auto *list = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < list->count(); ++i)
            needed = std::max(needed, fm.horizontalAdvance(list->itemText(i)) + 24);
    }
    return needed > w->width() ? QStringLiteral("needs %1 of %2 pixels").arg(needed).arg(w->width()) : QString();
}

class CaptionsWindow : public JanelaDeTeste
{
protected:
    void SetUp() override
    {
        // The store of this process lives in a configuration folder of its own (tests of this
        // file may run side by side), emptied first.
        static QTemporaryDir configuration;
        qputenv("XDG_CONFIG_HOME", configuration.path().toLocal8Bit());
        QFile::remove(SettingsStore::application().filePath());
        SettingsStore::application().reload();
        JanelaDeTeste::SetUp();
        for (const char *name : kFiles)
            ASSERT_TRUE(QFile::copy(QStringLiteral(VARNHOLT_LANG_DIR "/") + QLatin1String(name),
                                    m_pasta.filePath(QLatin1String(name))));
    }
    void TearDown() override
    {
        JanelaDeTeste::TearDown();
        QFile::remove(SettingsStore::application().filePath());
        SettingsStore::application().reload();
    }

    // Chooses a language file in the list and presses Apply.
    void aplicarIdioma(const QString &arquivo)
    {
        TfrmConfiguracao *c = janela().frmConfiguracao1;
        const int posicao = c->cbLanguageFiles->findText(arquivo);
        ASSERT_GE(posicao, 0) << qPrintable(arquivo);
        c->cbLanguage->setCurrentIndex(posicao);
        c->RbLinguaAplicar->click();
    }
};

TEST_F(CaptionsWindow, englishLeavesNoPortugueseTextInTheWindowOrTheDialogs)
{
    // Portuguese texts: the Portuguese file's translations, and the design captions of the
    // window and the dialogs with a letter outside ASCII (ã, ç, é, ...), unless they are
    // English texts as well.
    const QHash<QString, QString> en = readLanguage("en.vh");
    QSet<QString> english;
    for (const auto &[k, v] : en.asKeyValueRange())
        english << k << v;
    QSet<QString> portuguese;
    for (const auto &[k, v] : readLanguage("ptbr.vh").asKeyValueRange())
        if (v != en.value(k) && k != QLatin1String("ThisLanguageName"))
            portuguese << v;
    {
        Session session(m_lib, m_host, PrinterThread::Mode::Inline);
        TformPrincipal design(session);
        TFormIP ip;
        TFormIPWLess wless;
        for (QWidget *top : {static_cast<QWidget *>(&design), static_cast<QWidget *>(&ip), static_cast<QWidget *>(&wless)})
            for (const auto &[where, text] : textsOf(top))
                if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() > 0x7F; }))
                    portuguese << text;
    }
    for (const QString &e : std::as_const(english))
        portuguese.remove(e);
    portuguese.remove(QStringLiteral("ESC/POS®"));
    ASSERT_GT(portuguese.size(), 150);

    criar();
    aplicarIdioma(QStringLiteral("ptbr.vh"));
    EXPECT_EQ(ctl<QAbstractButton>("btoTabImpressao")->text(), QStringLiteral("Impressão"));
    aplicarIdioma(QStringLiteral("en.vh"));

    auto *ip = new TFormIP(&janela());
    auto *wless = new TFormIPWLess(&janela());
    ip->show();
    wless->show();
    QStringList left;
    for (QWidget *top : {static_cast<QWidget *>(&janela()), static_cast<QWidget *>(ip), static_cast<QWidget *>(wless)})
        for (const auto &[where, text] : textsOf(top))
            if (portuguese.contains(text) && !where.startsWith(QLatin1String("QComboBox cbLanguage ")))
                left << where + QStringLiteral(": ") + text;
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(ctl<QAbstractButton>("btoTabImpressao")->text(), QStringLiteral("Printing"));
    EXPECT_EQ(ctl<QGroupBox>("GroupAplicativo")->title(), QStringLiteral("Software"));
    // A caption's "&" is shown, not taken as a shortcut mark.
    EXPECT_EQ(ctl<QAbstractButton>("btoBitmap")->text(), QStringLiteral("Bitmap && Logo"));
}

// The Chinese captions are Chinese and fit their controls, on every page of the window.
TEST_F(CaptionsWindow, chineseCaptionsFitTheirControls)
{
    criar();
    aplicarIdioma(QStringLiteral("cn.vh"));
    EXPECT_EQ(ctl<QAbstractButton>("btoTabImpressao")->text(), QStringLiteral("打印"));
    EXPECT_EQ(ctl<QComboBox>("cmbQualidade")->itemText(4), QStringLiteral("最高"));
    // Only Chinese texts are measured (and the lists): names the language leaves as they
    // are, such as "Zigbee", are the page layout's concern.
    QStringList tooSmall;
    int measured = 0;
    for (QWidget *w : janela().findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString caption = captionOf(w);
        if (!caption.isEmpty() && !std::any_of(caption.begin(), caption.end(), [](QChar c) { return c.unicode() >= 0x3000; }))
            continue;
        ++measured;
        if (const QString problem = overflow(w); !problem.isEmpty())
            tooSmall << w->objectName() + QStringLiteral(" \"") + captionOf(w) + QStringLiteral("\": ") + problem;
    }
    EXPECT_EQ(tooSmall, QStringList());
    EXPECT_GT(measured, 150);
}

// Apply stores the chosen file at once, keeping the other stored values; an Apply with no
// language selected keeps the stored one.
TEST_F(CaptionsWindow, appliedLanguageIsStoredAtOnce)
{
    ASSERT_TRUE(SettingsStore(SettingsStore::application().filePath()).write(QStringLiteral("BitmapAltura"),
                                                                            QStringLiteral("80")));
    SettingsStore::application().reload();
    criar();
    aplicarIdioma(QStringLiteral("es.vh"));
    EXPECT_EQ(ctl<QAbstractButton>("btoTabImpressao")->text(), QStringLiteral("Impresión"));
    SettingsStore disk(SettingsStore::application().filePath());
    EXPECT_EQ(disk.text(QStringLiteral("LanguageFile")), QStringLiteral("es.vh"));
    EXPECT_EQ(disk.text(QStringLiteral("BitmapAltura")), QStringLiteral("80"));

    TfrmConfiguracao *c = janela().frmConfiguracao1;
    c->cbLanguage->setCurrentIndex(-1);
    c->RbLinguaAplicar->click();
    SettingsStore again(SettingsStore::application().filePath());
    EXPECT_EQ(again.text(QStringLiteral("LanguageFile")), QStringLiteral("es.vh"));
}

// A change of language keeps the barcode data the operator typed, re-translates the PDF 417
// sample while it is the data, and keeps the selected positions of the translated lists.
TEST_F(CaptionsWindow, dataAndListPositionsSurviveALanguageChange)
{
    criar();
    auto *barras = janela().frmCodigoBarras1;
    barras->Edit1->setText(QStringLiteral("9876543"));
    ctl<QComboBox>("cmbQualidade")->setCurrentIndex(4);
    ctl<QComboBox>("cmbPrioridade")->setCurrentIndex(1);
    ctl<QComboBox>("cbCharCodeSystem")->setCurrentIndex(3);
    aplicarIdioma(QStringLiteral("ptbr.vh"));
    EXPECT_EQ(barras->Edit1->text(), QStringLiteral("9876543"));
    EXPECT_EQ(ctl<QComboBox>("cmbQualidade")->currentText(), QStringLiteral("Altíssima"));
    EXPECT_EQ(ctl<QComboBox>("cmbPrioridade")->currentIndex(), 1);
    EXPECT_EQ(ctl<QComboBox>("cbCharCodeSystem")->currentIndex(), 3);

    barras->ComboBox1->setCurrentIndex(barras->ComboBox1->findText(QStringLiteral("PDF 417")));
    barras->Edit1->setText(translate(QString::fromLatin1(Captions::kPdf417Sample)));
    aplicarIdioma(QStringLiteral("cn.vh"));
    EXPECT_EQ(barras->Edit1->text(), QStringLiteral("Varnholt 打印机可打印二维条码"));
    aplicarIdioma(QStringLiteral("en.vh"));
    EXPECT_EQ(barras->Edit1->text(), QString::fromLatin1(Captions::kPdf417Sample));
}

} // namespace
