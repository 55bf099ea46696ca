/*
 * Checks the application's text helpers against fixed case tables: byte conversion of UTF-8 names,
 * turning pipe-separated file filters into Qt's form, parsing COM port names, splitting the port
 * list the library fills, and the Zigbee port name and product-code checks.
 */
#include "commands/Conexao.h"
#include "core/Texto.h"
#include "QtImpressao.h"

#include <gtest/gtest.h>

namespace {

TEST(ConverterUtf8, Cases)
{
    struct Caso { QByteArray entrada; QByteArray saida; };
    // Two-byte sequences with lead C3 become one byte when their letter is in the converter's set
    // and are dropped otherwise; a lone lead at the end is dropped, and longer sequences and NUL
    // bytes pass through unchanged.
    const Caso casos[] = {
        {"plain/ascii_file-1.txt", "plain/ascii_file-1.txt"},
        {"\xC3\xA7", "\xE7"},                               // ç
        {"a\xC3\xA3o\xC3\x87\xC3\x80\xC3\xBC", "a\xE3o\xC7\xC0\xFC"},
        {"\xC3\x85\xC3\x86\xC3\x90\xC3\x97\xC3\x98\xC3\x9D\xC3\x9E\xC3\x9F", ""}, // letters outside the set
        {"\xC3\xA5\xC3\xA6\xC3\xB0\xC3\xB7\xC3\xB8\xC3\xBD\xC3\xBE\xC3\xBF", ""},
        {"x\xC3", "x"},                                     // a lead byte at the very end
        {"\xE2\x82\xAC", "\xE2\x82\xAC"},                   // other sequences are copied byte by byte
        {"\xC3\xC3\xA9", "\xC3\xA9"},                       // C3 C3 is the letter C3; A9 is copied
        {QByteArray("a\0b", 3), QByteArray("a\0b", 3)},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(converterUtf8(c.entrada), c.saida) << c.entrada.toHex().toStdString();
    EXPECT_EQ(converterUtf8(QString::fromUtf8("Relatório de Impressão.txt")),
              QByteArray("Relat\xF3rio de Impress\xE3o.txt"));
}

TEST(FiltroQt, Cases)
{
    // Pairs of description and patterns become Qt filters joined by ;; with the patterns in
    // parentheses and semicolons turned into spaces. A description that already holds parentheses
    // gets no second pair, an empty one leaves only the patterns, and Qt-form text is returned
    // unchanged.
    const std::pair<const char *, const char *> casos[] = {
        {"(*.txt)|*.txt|(*.*)|*.*", "(*.txt);;(*.*)"},
        {"Bitmap|*.bmp|Pictures|*.bmp;*.jpg", "Bitmap (*.bmp);;Pictures (*.bmp *.jpg)"},
        {"Pictures (*.bmp)|*.bmp;*.jpg", "Pictures (*.bmp *.jpg)"},
        {"|*.bin", "(*.bin)"},
        {"Text (*.txt);;All (*)", "Text (*.txt);;All (*)"},
        {"", ""},
    };
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(filtroQt(QString::fromLatin1(entrada)), QString::fromLatin1(saida)) << entrada;
}

TEST(NumeroPorta, Cases)
{
    struct Caso { const char *nome; int numero; }; // -1: not a valid name
    // The prefix matches in any case and leading zeros are accepted, but a sign, a space, another
    // prefix or a number too large makes the name invalid.
    const Caso casos[] = {
        {"COM1", 1}, {"com7", 7}, {"Com03", 3}, {"COM255", 255}, {"COM0", 0},
        {"COM", -1}, {"COMX", -1}, {"LPT1", -1}, {"COM 1", -1}, {"COM1 ", -1},
        {"COM-1", -1}, {"COM+1", -1}, {"COM99999999999", -1}, {"", -1}, {"CO1", -1},
    };
    for (const Caso &c : casos) {
        const auto n = numeroPorta(QString::fromLatin1(c.nome));
        EXPECT_EQ(n.value_or(-1), c.numero) << c.nome;
        EXPECT_EQ(portaValida(QString::fromLatin1(c.nome)), c.numero >= 0) << c.nome;
    }
}

TEST(PortLists, NamesOfTheLibraryBuffer)
{
    QByteArray buffer(1000, ' ');
    const QByteArray nomes = "COM1\r\nCOM12\r\n";
    buffer.replace(0, nomes.size(), nomes);
    EXPECT_EQ(linhasDaLista(buffer), (QStringList{"COM1", "COM12"}));
    // The explicit length keeps the NUL in the array; the list stops there, so COM4 is never read.
    EXPECT_EQ(linhasDaLista(QByteArray("COM3\r\n\0COM4\r\n", 13)), QStringList{"COM3"});
    EXPECT_EQ(linhasDaLista(QByteArray(1000, ' ')), QStringList{});
    EXPECT_EQ(linhasDaLista("COM5"), QStringList{}); // a name without its line end is not whole
    EXPECT_EQ(linhasDaLista("\r\n  \r\nCOM6\r\n"), QStringList{"COM6"});

    EXPECT_EQ(primeiraPortaVirtual(buffer), "COM1");
    EXPECT_EQ(primeiraPortaVirtual(QByteArray(1000, ' ')), "    ");
    EXPECT_EQ(primeiraPortaVirtual("COM9"), "COM9");
}

TEST(ConnectionTexts, FlowControlZigbeeAndProductCode)
{

    ParametrosConexao p;
    p.portaZigbee = "COM4";
    p.mac2 = "1A";
    p.mac1 = "2B";
    p.mac0 = "3C";
    // The MAC parts follow the port in the order mac2, mac1, mac0.
    EXPECT_EQ(nomePortaZigbee(p), "ZIGBEE://COM4/1A:2B:3C");

    EXPECT_TRUE(codigoRX7300("RX-7300 TH"));
    EXPECT_TRUE(codigoRX7300("rx-7300 th"));
    EXPECT_FALSE(codigoRX7300("RX-7100 TH"));
    // The code is compared in any case, but any other character in its length, including a NUL,
    // makes it differ.
    EXPECT_FALSE(codigoRX7300("RX-7300 T "));
    EXPECT_FALSE(codigoRX7300(QByteArray(10, ' ')));
    EXPECT_FALSE(codigoRX7300(QByteArray("RX-7300\0  ", 10)));
}

} // namespace
