/*
 * Builds the language menu from the "*.vh" files of a folder and picks the entry to select.
 * "English" is matched by display name, not file name, both when deciding whether to add the
 * built-in entry and when falling back.
 */
#include "Idiomas.h"

#include <QFile>

namespace {

const QString kIngles = QStringLiteral("English");

int posicaoIngles(const QList<Idioma> &idiomas)
{
    for (qsizetype i = 0; i < idiomas.size(); ++i)
        if (idiomas[i].nome.compare(kIngles, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

QString nomeDoIdioma(const QByteArray &conteudo)
{
    const QString texto = QString::fromUtf8(conteudo);
    const QStringView chave = u"ThisLanguageName";
    // The first matching line wins. The key is compared without regard to case and the value is
    // kept untrimmed, so "thislanguagename=Deutsch\r" gives "Deutsch".
    for (QStringView linha : QStringView(texto).split(u'\n')) {
        if (linha.endsWith(u'\r'))
            linha.chop(1);
        const qsizetype eq = linha.indexOf(u'=');
        if (eq < 0 || linha.left(eq).compare(chave, Qt::CaseInsensitive) != 0)
            continue;
        return linha.mid(eq + 1).toString();
    }
    return {};
}

QList<Idioma> descobrirIdiomas(const QDir &pasta)
{
    QList<Idioma> idiomas;
    const QStringList arquivos =
        pasta.entryList({QStringLiteral("*.vh")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &arquivo : arquivos) {
        QFile f(pasta.filePath(arquivo));
        QString nome;
        if (f.open(QIODevice::ReadOnly))
            nome = nomeDoIdioma(f.readAll());
        // An unreadable file or one without the entry is listed under its file name.
        idiomas.append({nome.isEmpty() ? arquivo : nome, arquivo});
    }
    if (posicaoIngles(idiomas) < 0)
        idiomas.append({kIngles, QStringLiteral("en.vh")});
    return idiomas;
}

int selecionarIdioma(const QList<Idioma> &idiomas, const QString &arquivoGuardado)
{
    // "empty" means no stored choice, so the lookup is skipped.
    if (arquivoGuardado != QLatin1String("empty")) {
        for (qsizetype i = 0; i < idiomas.size(); ++i)
            if (idiomas[i].arquivo == arquivoGuardado)
                return int(i);
    }
    return posicaoIngles(idiomas);
}
