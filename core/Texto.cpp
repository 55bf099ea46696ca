/*
 * Helpers for printer-bound text: narrowing UTF-8 to single Latin-1 bytes, parsing COM port names,
 * splitting a CRLF-separated name list out of a library buffer, and turning pipe-separated file
 * filters into Qt's form.
 */
#include "core/Texto.h"

namespace {

// Latin-1 letters the conversion keeps (code points C0-FC less the listed gaps).
bool letraConvertida(int cp)
{
    if (cp < 0xC0 || cp > 0xFC)
        return false;
    switch (cp) {
    // These code points are dropped even when correctly encoded.
    case 0xC5: case 0xC6: case 0xD0: case 0xD7: case 0xD8: case 0xDD: case 0xDE: case 0xDF:
    case 0xE5: case 0xE6: case 0xF0: case 0xF7: case 0xF8:
        return false;
    default:
        return true;
    }
}

} // namespace

QByteArray converterUtf8(const QByteArray &utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto b = quint8(utf8[i]);
        if (b != 0xC3) {
            out.append(char(b));
            continue;
        }
        if (i + 1 >= utf8.size())
            break; // a lead byte at the very end is dropped
        // Only two-byte sequences led by C3 are decoded: C3 A9 gives C0 + 29 = E9. Every other
        // byte, including other lead bytes, is copied unchanged.
        const int cp = 0xC0 + (quint8(utf8[i + 1]) & 0x3F);
        if (letraConvertida(cp))
            out.append(char(cp));
        ++i;
    }
    return out;
}

QByteArray converterUtf8(const QString &texto)
{
    return converterUtf8(texto.toUtf8());
}

std::optional<int> numeroPorta(const QString &nome)
{
    // Accepts "COM" in any case followed only by digits: "com12" gives 12, while "COM" and "COM1a"
    // give none. A value too large for int fails toInt and also gives none.
    if (nome.size() < 4 || nome.left(3).toUpper() != QLatin1String("COM"))
        return std::nullopt;
    const QStringView resto = QStringView(nome).mid(3);
    for (QChar c : resto)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const int numero = resto.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return numero;
}

bool portaValida(const QString &nome)
{
    return numeroPorta(nome).has_value();
}

QStringList linhasDaLista(const QByteArray &lista)
{
    QByteArray texto = lista;
    const qsizetype nul = texto.indexOf('\0');
    if (nul >= 0)
        texto.truncate(nul);
    QStringList nomes;
    qsizetype inicio = 0;
    // Only lines ended by CRLF are taken, so "COM1\r\nCOM2" yields just COM1; blank lines are
    // skipped.
    for (qsizetype fim; (fim = texto.indexOf("\r\n", inicio)) >= 0; inicio = fim + 2) {
        const QByteArray linha = texto.mid(inicio, fim - inicio);
        if (!linha.trimmed().isEmpty())
            nomes << QString::fromLatin1(linha);
    }
    return nomes;
}

QString filtroQt(const QString &filtro)
{
    if (!filtro.contains(u'|'))
        return filtro;
    const QStringList partes = filtro.split(u'|');
    QStringList saida;
    // Reads pairs of description and patterns: "Bitmaps|*.bmp;*.dib|All|*.*" becomes "Bitmaps
    // (*.bmp *.dib);;All (*.*)". An unpaired last part is ignored.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QString descricao = partes[i];
        const QString padroes = QString(partes[i + 1]).replace(u';', u' ');
        // A description whose parentheses lack the exact pattern text has everything from its
        // first '(' replaced: "Img (*.bmp)" with "*.bmp;*.jpg" becomes "Img (*.bmp *.jpg)". An
        // empty description becomes just the parenthesised patterns.
        if (!descricao.contains(u'('))
            descricao += (descricao.isEmpty() ? QStringLiteral("(") : QStringLiteral(" (")) + padroes + u')';
        else if (!descricao.contains(padroes))
            descricao = descricao.left(descricao.indexOf(u'(')) + u'(' + padroes + u')';
        saida << descricao;
    }
    return saida.join(QStringLiteral(";;"));
}
