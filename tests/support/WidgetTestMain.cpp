// The entry of every widget test executable: an offscreen QApplication set up as the utility
// sets up its own (name, Fusion style), without a language table.
#include <QApplication>
#include <QLoggingCategory>
#include <QStyleFactory>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A configuration folder of the test's own: the settings store and the printer library's
    // configuration never touch the user's.
    QTemporaryDir configuracao;
    if (configuracao.isValid())
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuracao.path()));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt Printers"));
    // The utility runs with the Fusion style; layouts are measured with it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The tests run without a language table: every key is missing on purpose.
    QLoggingCategory::setFilterRules(QStringLiteral("varnholt.i18n.missing=false"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
