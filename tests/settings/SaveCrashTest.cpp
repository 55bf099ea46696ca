// A save killed at any moment leaves the old file or the new one: a child saving in a loop
// is killed (SIGKILL) at random moments, and every time the file parses soundly and equals
// one of the saved states.
#include "RegistryFile.h"
#include "SaveLoopStates.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

TEST(SettingsSaveCrash, killedSaveLeavesOldOrNewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("RX5500Reza.reg");
    const QList<RegistryFile::Value> states[] = {saveLoopState(0), saveLoopState(1), saveLoopState(2)};
    std::mt19937 random(7);
    int checked = 0;
    for (int round = 0; round < 40; ++round) {
        QProcess child;
        child.start(QStringLiteral(VARNHOLT_SAVE_LOOP), {path});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForReadyRead(10000));
        // The kill lands somewhere inside one of the saves.
        QThread::usleep(500 + random() % 20000);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        QFile f(path);
        if (!f.exists())
            continue; // killed before the first save ended
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const RegistryFile::Parsed p = RegistryFile::parse(f.readAll());
        ASSERT_FALSE(p.damaged()) << "round " << round << ": " << p.problems.join('\n').toStdString();
        ASSERT_TRUE(p.values == states[0] || p.values == states[1] || p.values == states[2]) << "round " << round;
        ++checked;
    }
    EXPECT_GT(checked, 20);
}
