/*
 * printer-status: connects to a Varnholt printer, reads its status and prints one line.
 *
 *   cc printer-status.c $(pkg-config --cflags --libs varnholtprinters) -o printer-status
 *   ./printer-status 127.0.0.1            (or 127.0.0.1:9100, USB, COM1, ...)
 *
 * Exit status: 0 printed, 1 the port did not open, 2 the printer did not answer or print.
 */
#include <VarnholtPrinters.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char** argv)
{
    const char* port = argc > 1 ? argv[1] : "127.0.0.1";
    if (IniciaPorta(port) <= 0) {
        fprintf(stderr, "cannot open %s: %s\n", port, VarnholtLastError());
        return 1;
    }

    unsigned char extended[4] = {0, 0, 0, 0};
    const int status = Le_Status();
    if (status == 0 || LeituraStatusEstendido(extended) != 1) {
        fprintf(stderr, "no status from %s: %s\n", port, VarnholtLastError());
        FechaPorta();
        return 2;
    }
    printf("status %02X, extended status %02X %02X %02X %02X\n", (unsigned)status, extended[0],
           extended[1], extended[2], extended[3]);

    const char line[] = "Hello from printer-status\n";
    const int sent = ComandoTX(line, (int)strlen(line));
    FechaPorta();
    if (sent != 1) {
        fprintf(stderr, "printing failed: %s\n", VarnholtLastError());
        return 2;
    }
    printf("printed one line on %s\n", port);
    return 0;
}
