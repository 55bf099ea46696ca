/*
 * Turns a message text, a box type and a button mask into a Host::Box and hands it to the host,
 * which returns the button pressed. mensagem gives the box a caption translated from its type,
 * translated button captions and a fixed font. The OK-only boxes go through caixaOk, which leaves
 * the caption and the button untranslated. Button captions come from textosDosBotoes, one per
 * button present.
 */
#include "core/Mensagem.h"

#include "LanguageTable.h"

#include <QCoreApplication>

namespace {

// Buttons that get a translated caption, by the key of the button's name.
struct BotaoTraduzido
{
    QMessageBox::StandardButton botao;
    const char *chave;
};

// Translation keys for the buttons that have one; a button missing here gets "OK" if it is Ok and
// an empty caption otherwise.
constexpr BotaoTraduzido kBotoes[] = {
    {QMessageBox::Yes, "&Yes"},
    {QMessageBox::No, "&No"},
    {QMessageBox::Cancel, "&Cancel"},
    {QMessageBox::Abort, "&&Abort"},
    {QMessageBox::Retry, "&Repeat"},
    {QMessageBox::Ignore, "&Ignore"},
    {QMessageBox::YesToAll, "A&ll"},
    {QMessageBox::Help, "&Help"},
};

QString tituloDoTipo(Host::BoxType tipo)
{
    switch (tipo) {
    case Host::Confirmation: return translate(QStringLiteral("Confirmation"));
    case Host::Warning: return translate(QStringLiteral("Warning"));
    case Host::Error: return translate(QStringLiteral("Error"));
    case Host::Information: return translate(QStringLiteral("Information"));
    // A Plain box gets an empty caption.
    case Host::Plain: break;
    }
    return {};
}

// Captions of the buttons present, in ascending order of their bits. Buttons without a
// translation key keep their own caption ("OK").
QStringList textosDosBotoes(int botoes, bool traduzir)
{
    QStringList textos;
    // Walks all 32 bits from the lowest; the shift leaves 0 after bit 31, which ends the loop.
    // Each present button adds exactly one entry, even an empty one, so the list stays aligned
    // with the bits: Yes|No|Cancel yields three captions in that order.
    for (quint32 bit = 1; bit != 0; bit <<= 1) {
        if (!(quint32(botoes) & bit))
            continue;
        QString texto;
        if (traduzir) {
            for (const BotaoTraduzido &b : kBotoes)
                if (quint32(b.botao) == bit)
                    texto = translate(QString::fromLatin1(b.chave));
        }
        if (texto.isEmpty())
            texto = bit == quint32(QMessageBox::Ok) ? QStringLiteral("OK") : QString();
        textos << texto;
    }
    return textos;
}

} // namespace

int mensagem(Host &host, const QString &texto, Host::BoxType tipo, int botoes, int contextoAjuda)
{
    Host::Box box;
    box.caption = tituloDoTipo(tipo);
    box.text = texto;
    box.type = tipo;
    box.buttons = botoes;
    box.buttonTexts = textosDosBotoes(botoes, true);
    box.helpContext = contextoAjuda;
    box.fontFamily = QStringLiteral("MS Sans Serif");
    box.fontPointSize = 11;
    return host.showBox(box);
}

namespace {

// A box with one OK button whose texts stay untranslated (the platform's own boxes).
void caixaOk(Host &host, const QString &titulo, const QString &texto, Host::BoxType tipo)
{
    Host::Box box;
    box.caption = titulo;
    box.text = texto;
    box.type = tipo;
    box.buttons = QMessageBox::Ok;
    box.buttonTexts = textosDosBotoes(box.buttons, false);
    host.showBox(box);
}

} // namespace

void caixaErro(Host &host, const QString &texto)
{
    caixaOk(host, QStringLiteral("Error"), texto, Host::Error);
}

void caixaErroAplicacao(Host &host, const QString &texto)
{
    caixaOk(host, QCoreApplication::applicationName(), texto, Host::Error);
}

void caixaMensagem(Host &host, const QString &texto)
{
    caixaOk(host, QCoreApplication::applicationName(), texto, Host::Plain);
}
