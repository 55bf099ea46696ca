// Not a test: saves the settings states in turn, for ever, until it is killed. The crash
// test kills it at random moments.
#include "SaveLoopStates.h"
#include "SettingsStore.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    SettingsStore store(QString::fromLocal8Bit(argv[1]));
    std::printf("ready\n");
    std::fflush(stdout);
    for (int k = 0;; k = (k + 1) % 3) {
        for (const RegistryFile::Value &v : saveLoopState(k))
            store.set(v.name, v.data);
        if (!store.save())
            return 1;
    }
}
