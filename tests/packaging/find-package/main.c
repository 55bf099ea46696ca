#include <VarnholtPrinters.h>
#include <stdio.h>

int main(void)
{
    /* Nothing is open yet: closing succeeds and no failure is recorded. */
    if (FechaPorta() != 1)
        return 1;
    printf("library linked, last error \"%s\"\n", VarnholtLastError());
    return 0;
}
