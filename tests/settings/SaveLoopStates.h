#pragma once

#include "RegistryFile.h"

// The states the save-loop child writes in turn; each differs from the others in every value.
inline QList<RegistryFile::Value> saveLoopState(int k)
{
    using RegistryFile::Data;
    QList<RegistryFile::Value> values;
    for (int i = 0; i < 60; ++i) {
        values.append({QStringLiteral("Text%1").arg(i), Data(QStringLiteral("state %1 value %2 ").arg(k).arg(i).repeated(20))});
        values.append({QStringLiteral("Number%1").arg(i), Data(qint32(k * 1000 + i))});
    }
    values.append({QStringLiteral("ImpressaoMemo"), Data(QStringLiteral("line of state %1\r\n").arg(k).repeated(200))});
    return values;
}
