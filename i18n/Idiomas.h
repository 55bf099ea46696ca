#pragma once

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

// One entry of the language list: the name shown and the language file behind it.
struct Idioma
{
    QString nome;
    QString arquivo;
    bool operator==(const Idioma &) const = default;
};

// The display name a language file gives itself (its "ThisLanguageName" entry), decoded
// from UTF-8; empty when the file has none.
QString nomeDoIdioma(const QByteArray &conteudo);

// The language list: every "*.vh" file of `pasta` by name, under its own display name (or
// its file name when it has none), then "English" with "en.vh" unless an entry of that
// name (any case) is already there.
QList<Idioma> descobrirIdiomas(const QDir &pasta);

// The position to select: the entry of the stored file, or "English" when the stored file
// is "empty" or not in the list. -1 only when the list has no "English" either.
int selecionarIdioma(const QList<Idioma> &idiomas, const QString &arquivoGuardado);

