// Design state of every page and dialog: the controls that matter are found by name,
// with their class, design caption, list items, visibility, enabled state and defaults.

#include "PageFactory.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// One instance of each page for the whole run, freed while the application still exists.
std::map<QString, std::unique_ptr<QWidget>> &pageCache()
{
    static std::map<QString, std::unique_ptr<QWidget>> pages;
    return pages;
}

QWidget *page(const QString &className)
{
    auto &pages = pageCache();
    if (pages.empty())
        qAddPostRoutine([] { pageCache().clear(); });
    auto &slot = pages[className];
    if (!slot)
        slot.reset(createPage(className));
    return slot.get();
}

struct Expect
{
    const char *page;
    const char *name;
    const char *cls;
    const char *text = nullptr; // caption, group title or edit text
    QStringList items = {};     // list items, or grid column headers in order
    bool visible = true;        // design visibility
    bool enabled = true;
    int checked = -1;           // -1: not looked at
    int current = -2;           // selected list item; -2: not looked at
    int maxLength = 0;          // edit length limit; 0: not looked at
};

std::ostream &operator<<(std::ostream &os, const Expect &e)
{
    return os << e.page << "::" << e.name;
}

QString textOf(QWidget *w)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->title();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *dialog = qobject_cast<QDialog *>(w))
        return dialog->windowTitle();
    return {};
}

QStringList itemsOf(QWidget *w)
{
    QStringList items;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto *grid = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *header = grid->horizontalHeaderItem(c);
            items << (header ? header->text() : QString());
        }
    }
    return items;
}

const QStringList barcodeTypes = {"EAN8", "EAN13", "CODE39", "CODE93", "CODE128",
                                  "PDF 417", "UPCA", "UPCE", "ITF", "MSI",
                                  "ISBN", "PLESSEY", "CODABAR"};

const Expect expectations[] = {
    // Text page
    {"TfrmImpressao", "lblTextoImpressao", "QLabel", "Impressão de texto"},
    {"TfrmImpressao", "gpbTipoImpressao", "QGroupBox", "Tipo de impressão"},
    {"TfrmImpressao", "rdbImpressaoNormal", "QRadioButton", "Normal", {}, true, true, 1},
    {"TfrmImpressao", "rdbImpressaoCondensado", "QRadioButton", "Condensado", {}, true, true, 0},
    {"TfrmImpressao", "gpbTipoFormatacao", "QGroupBox", "Tipo de formatação"},
    {"TfrmImpressao", "chkFormatacaoItalico", "QCheckBox", "Itálico", {}, true, true, 0},
    {"TfrmImpressao", "chkQuadrupleSize", "QCheckBox", "Quadruple size", {}, false, false},
    {"TfrmImpressao", "chkFormatacaoExpandido", "QCheckBox", "Expandido", {}, false},
    {"TfrmImpressao", "chkFormatado", "QCheckBox", "Texto formatado", {}, false},
    {"TfrmImpressao", "chkKanji", "QCheckBox", "Kanji", {}, false},
    {"TfrmImpressao", "memTexto", "QPlainTextEdit"},
    {"TfrmImpressao", "cbPrintFile", "QCheckBox", "Arquivo:", {}, true, true, 0},
    {"TfrmImpressao", "ePrintFilename", "QLineEdit", ""},
    {"TfrmImpressao", "btTextFile", "QPushButton", "..."},
    {"TfrmImpressao", "btoImprimirTexto", "QPushButton", "Imprimir"},
    {"TfrmImpressao", "btoCortaTotal", "QPushButton", "Cortar total"},
    // Barcode page
    {"TfrmCodigoBarras", "ComboBox1", "QComboBox", nullptr, barcodeTypes, true, true, -1, 0},
    {"TfrmCodigoBarras", "rdbLarguraMedio", "QRadioButton", "Médio", {}, true, true, 1},
    {"TfrmCodigoBarras", "rdbPosicaoFundo", "QRadioButton", "Abaixo do código de barras", {},
     true, true, 1},
    {"TfrmCodigoBarras", "rdbPosicaoSem", "QRadioButton", "Não apresentar caractere", {},
     true, true, 0},
    {"TfrmCodigoBarras", "rdbFonteCondensado", "QRadioButton", "Condensado", {}, true, true, 1},
    {"TfrmCodigoBarras", "GroupBox3", "QGroupBox", "Posição do caractere"},
    {"TfrmCodigoBarras", "btoImprimirBarra", "QPushButton", "Imprimir"},
    // Bitmap and logo page with its two frames and the slot list
    {"TfrmBitmapLogo", "rdbBitmap", "QRadioButton", "Bitmap", {}, true, true, 1},
    {"TfrmBitmapLogo", "rdbLogo", "QRadioButton", "Logo", {}, true, true, 0},
    {"TfrmBitmapLogo", "frmBitmap1", "TfrmBitmap"},
    {"TfrmBitmapLogo", "frmLogo1", "TfrmLogo", nullptr, {}, false},
    {"TfrmBitmapLogo", "btoImprimirBitmap", "QPushButton", "Imprimir"},
    {"TfrmBitmapLogo", "lblNomeImagem", "QLabel", "Nenhuma imagem selecionada"},
    {"TfrmBitmapLogo", "rdbFormatoPaisagem", "QRadioButton", "Paisagem", {}, true, true, 1},
    {"TfrmBitmapLogo", "chkEspecial", "QCheckBox", "Habilitar transformação", {}, true, true, 0},
    {"TfrmBitmapLogo", "rdbAtributoAjustar", "QRadioButton", "Ajustar à página", {}, true,
     false, 1},
    {"TfrmBitmapLogo", "gpdAtributoPersonalizado", "QRadioButton", "Personalizado", {}, true,
     false, 0},
    {"TfrmBitmapLogo", "txtAtributoAltura", "QLineEdit", "100", {}, true, false, -1, -2, 3},
    {"TfrmBitmapLogo", "txtAtributoLargura", "QLineEdit", "100", {}, true, false, -1, -2, 3},
    {"TfrmBitmapLogo", "txtAtributoRotacionar", "QLineEdit", "0", {}, true, false, -1, -2, 3},
    {"TfrmBitmapLogo", "gpbDithering", "QGroupBox", "Bitmap dithering", {}, false},
    {"TfrmBitmapLogo", "rdbBayer", "QRadioButton", "Bayer", {}, true, true, 1},
    {"TfrmBitmapLogo", "rdbFloyde", "QRadioButton", "Floyd-Steinberg", {}, true, true, 0},
    {"TfrmBitmapLogo", "rdbLogoNV", "QRadioButton", "Não Volátil", {}, true, true, 1},
    {"TfrmBitmapLogo", "rdbLogoDL", "QRadioButton", "Volátil", {}, true, true, 0},
    {"TfrmBitmapLogo", "lblPosicao", "QLabel", "0 de 0"},
    {"TfrmBitmapLogo", "imgLogo", "QLabel", nullptr, {}, false},
    {"TfrmBitmapLogo", "btoClear", "QPushButton", "Clear NV logos"},
    {"TfrmBitmapLogo", "lblImpressaoLogo", "QLabel", "Logos para impressão:"},
    {"TfrmBitmapLogo", "chkImpressaoLogo7", "QCheckBox", "7"},
    {"TfrmBitmapLogo", "lblLogo", "QLabel", "Incluir Logo"},
    {"TfrmBitmapLogo", "logo1", "QLineEdit", "", {}, false},
    {"TfrmBitmapLogo", "arquivo7", "QLabel", "+", {}, false},
    {"TfrmBitmapLogo", "remover4", "QLabel", "-", {}, false},
};

class DesignState : public ::testing::TestWithParam<Expect>
{
};

TEST_P(DesignState, controlHasItsDesignState)
{
    const Expect &e = GetParam();
    QWidget *p = page(QString::fromLatin1(e.page));
    ASSERT_NE(p, nullptr);
    QWidget *w = p->findChild<QWidget *>(QString::fromLatin1(e.name));
    ASSERT_NE(w, nullptr) << "no control named " << e.name;
    EXPECT_TRUE(w->inherits(e.cls)) << w->metaObject()->className();
    if (e.text)
        EXPECT_EQ(textOf(w), QString::fromUtf8(e.text));
    if (!e.items.isEmpty())
        EXPECT_EQ(itemsOf(w), e.items);
    EXPECT_EQ(!w->isHidden(), e.visible);
    EXPECT_EQ(w->isEnabled(), e.enabled);
    if (e.checked >= 0) {
        auto *button = qobject_cast<QAbstractButton *>(w);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isChecked(), e.checked == 1);
    }
    if (e.current != -2) {
        auto *combo = qobject_cast<QComboBox *>(w);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentIndex(), e.current);
    }
    if (e.maxLength) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->maxLength(), e.maxLength);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DesignState, ::testing::ValuesIn(expectations),
                         [](const ::testing::TestParamInfo<Expect> &info) {
                             return std::string(info.param.page) + "_" + info.param.name;
                         });

// Every named control lies wholly inside its parent, so nothing is cut off, and no two
// controls of one page share a name.
TEST(PageLayout, controlsFitTheirParentsAndNamesAreUnique)
{
    for (const QString &className : pageClassNames()) {
        QWidget *p = page(className);
        if (!qobject_cast<QDialog *>(p)) {
            EXPECT_EQ(p->size(), QSize(738, 362)) << qPrintable(className);
        }
        QHash<QString, int> seen;
        for (QWidget *w : p->findChildren<QWidget *>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                continue;
            EXPECT_EQ(++seen[name], 1) << qPrintable(className) << ": " << qPrintable(name);
            const QRect inParent = QRect(QPoint(0, 0), w->parentWidget()->size());
            EXPECT_TRUE(inParent.contains(w->geometry()))
                << qPrintable(className) << ": " << qPrintable(name) << " at "
                << w->geometry().x() << "," << w->geometry().y() << " "
                << w->width() << "x" << w->height();
        }
    }
}

} // namespace
