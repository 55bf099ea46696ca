/*
 * Maps each page and dialog class name to a function that builds a new instance on the heap.
 * pageClassNames lists the names and createPage builds one widget by name. The map orders its keys
 * by QString comparison, so the names come out sorted and not in the table's order: "TFormIP"
 * comes before "TfrmBitmapLogo" because 'F' sorts before 'f'.
 */
#include "PageFactory.h"

#include "dialogs/TFormIP.h"
#include "dialogs/TFormIPWLess.h"
#include "pages/TfrmBitmapLogo.h"
#include "pages/TfrmCodigoBarras.h"
#include "pages/TfrmImpressao.h"
#include "pages/TfrmInfo.h"
#include "pages/TfrmKanji.h"
#include "pages/TfrmOutros.h"

#include <functional>
#include <map>

namespace {

// As a function-local static, the table is built on the first call and then shared by both
// functions below.
const std::map<QString, std::function<QWidget *()>> &factories()
{
    static const std::map<QString, std::function<QWidget *()>> table = {
        {QStringLiteral("TfrmImpressao"), [] { return new TfrmImpressao; }},
        {QStringLiteral("TfrmBitmapLogo"), [] { return new TfrmBitmapLogo; }},
        {QStringLiteral("TfrmCodigoBarras"), [] { return new TfrmCodigoBarras; }},
        {QStringLiteral("TfrmInfo"), [] { return new TfrmInfo; }},
        {QStringLiteral("TfrmOutros"), [] { return new TfrmOutros; }},
        {QStringLiteral("TfrmKanji"), [] { return new TfrmKanji; }},
        {QStringLiteral("TFormIP"), [] { return new TFormIP; }},
        {QStringLiteral("TFormIPWLess"), [] { return new TFormIPWLess; }},
    };
    return table;
}

} // namespace

QStringList pageClassNames()
{
    QStringList names;
    for (const auto &entry : factories())
        names << entry.first;
    return names;
}

// Each call builds a new widget, which the caller then owns and must delete.
QWidget *createPage(const QString &className)
{
    const auto it = factories().find(className);
    // An unknown name gives nullptr instead of a widget.
    return it == factories().end() ? nullptr : it->second();
}
