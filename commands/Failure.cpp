/*
 * Joins the translated failure line and, when there is one, the translated causes line.
 */
#include "commands/Failure.h"

#include "LanguageTable.h"

QString Failure::text() const
{
    if (causesKey.isEmpty())
        return translate(key);
    return translate(key) + QLatin1Char('\n') + translate(causesKey);
}
