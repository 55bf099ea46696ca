#pragma once

#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// Forgets every remembered setting of this test process: the store file and anything kept
// aside from it are removed, and the store reads its (now absent) file again.
inline void limparConfiguracoes()
{
    SettingsStore &store = SettingsStore::application();
    const QFileInfo arquivo(store.filePath());
    QDir pasta = arquivo.dir();
    for (const QString &nome : pasta.entryList({arquivo.fileName() + QStringLiteral("*")}, QDir::Files))
        QFile::remove(pasta.filePath(nome));
    store.reload();
}
