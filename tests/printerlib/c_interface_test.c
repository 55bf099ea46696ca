/* Uses the library through its C header only, as a C program: proves the interface
 * compiles as C and links against libvarnholtprinters.so. */
#include <VarnholtPrinters.h>

#include <stdio.h>
#include <string.h>

/* Every buffer is filled with spaces and terminated first, so a call that writes nothing leaves a
   known text behind; the product-code check relies on code still holding exactly ten spaces. */
int main(void)
{
    char list[64];
    char code[11];
    unsigned char status[4] = {0, 0, 0, 0};
    int failures = 0;

    memset(list, ' ', sizeof list - 1);
    list[sizeof list - 1] = '\0';
    memset(code, ' ', 10);
    code[10] = '\0';

    /* With no port open, closing is expected to report 1, while the reads that need a port report
       0. */
    if (FechaPorta() != 1) { puts("FechaPorta with nothing open"); failures++; }
    if (IniciaPorta("no such port") != 0) { puts("IniciaPorta accepted a bad name"); failures++; }
    if (strlen(VarnholtLastError()) == 0) { puts("no last-error text"); failures++; }
    if (LeituraStatusEstendido(status) != 0) { puts("status without a port"); failures++; }
    if (GetProductCode(code, 10) != 0 || strcmp(code, "          ") != 0) { puts("product code without a port"); failures++; }
    /* This fails only when the call returns nonzero yet the list holds no "\r\n"; a zero return
       passes whatever the buffer holds. */
    if (FoundSerialVirtual(list, 0) != 0 && strstr(list, "\r\n") == NULL) { puts("serial list"); failures++; }
    /* Each of these settings calls must return 1 even though no port is open. */
    if (ConfiguraTaxaSerial(115200) != 1 || ConfigFlowControl(0) != 1 || ConfiguraModeloImpressora(5) != 1) {
        puts("settings"); failures++;
    }
    printf("%s\n", failures ? "FAILED" : "OK");
    return failures ? 1 : 0;
}
