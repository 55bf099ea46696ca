/*
 * VarnholtPrinters.h - C interface of libvarnholtprinters.so, the communication library
 * for Varnholt receipt printers.
 *
 * Every operation returns int. Texts are zero-terminated single-byte (Latin-1) strings,
 * except path arguments (PrintFile): those are the file system's own bytes (UTF-8 on Linux),
 * opened as given. For older callers that pass a Latin-1 name, bytes that name no existing
 * file and are not valid UTF-8 are read as Latin-1 and converted to UTF-8.
 * 1 means success and 0 a communication failure unless an operation says otherwise;
 * VarnholtLastError() then tells why. Calls may come from any thread, one at a time.
 * The bytes each operation exchanges with the printer are listed in docs/printer-protocol.md;
 * transports, timeouts and the configuration file are described in printerlib/README.md.
 */
#ifndef VARNHOLT_PRINTERS_H
#define VARNHOLT_PRINTERS_H

#if defined(__GNUC__)
#  define VARNHOLT_API __attribute__((visibility("default")))
#else
#  define VARNHOLT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Port */
VARNHOLT_API int IniciaPorta(const char* port);  /* > 0 opened; 0 failed */
VARNHOLT_API int FechaPorta(void);               /* 1, also when nothing was open */
VARNHOLT_API int ConfiguraTaxaSerial(int baud);
VARNHOLT_API int ConfigFlowControl(int code);    /* 0 none, 1 CTS/RTS, 2 DTR/DSR, 3 XON/XOFF */
VARNHOLT_API int ForceUnidirectional(int on);
VARNHOLT_API int GetParallelMode(void);          /* 1 EPP, 2 nibble, 0 none reported */
VARNHOLT_API int SetPaperWidth(int mm);
VARNHOLT_API int ConfiguraModeloImpressora(int model); /* 5, 6 or 7 */
VARNHOLT_API int ForceUSBPortOpen(int n);        /* 0 automatic, n > 0 /dev/usb/lp(n-1) */
VARNHOLT_API int UpdateUsbDevice(const char* deviceCode);

/* Discovery */
VARNHOLT_API int FoundSerialVirtual(char* buffer, int mode); /* buffer: spaces, strlen = room */
VARNHOLT_API int GetProductCode(char* buffer, int length);

/* Raw bytes */
VARNHOLT_API int ComandoTX(const char* bytes, int length);
VARNHOLT_API int ComandoRX(char* buffer, int length);  /* number of bytes placed */

/* Temporary command set */
VARNHOLT_API int TempCommandSet(int n);
VARNHOLT_API int TempCommandRestore(void);

/* Status */
VARNHOLT_API int LeituraStatusEstendido(unsigned char* status4);
VARNHOLT_API int Le_Status(void);
VARNHOLT_API int Le_Status_Gaveta(void);
VARNHOLT_API int LerLogInformacao(char* buffer);       /* buffer of 700 bytes */

/* Paper, drawer, text */
VARNHOLT_API int AcionaGuilhotina(int mode);           /* 0 partial, 1 total */
VARNHOLT_API int OpenDrawer(int nativeMode, int drawer); /* drawer 1 or 2 */
VARNHOLT_API int PrintFile(const char* path);            /* path: file system bytes */

/* Firmware. Results: 1 done, 0 communication failure, -1 the printer refused (or an earlier
 * step of the transfer failed), -2 file not found or invalid argument, -3 the local file
 * cannot be read. `progress` (may be NULL) receives 0..100 over the announced total (the
 * image size for AtualizaFirmware2); each value is written with one aligned 32-bit atomic
 * store (release order), so another thread may poll it, reading it atomically, e.g. with
 * __atomic_load_n(progress, __ATOMIC_ACQUIRE) or std::atomic_ref<int>. A package goes as
 * InitFilesTransmit, SendFile per file (MountBootFile after a boot file), EOT; the printer
 * installs nothing before EOT, and EOT after a failed step cancels the whole transfer. */
VARNHOLT_API int AtualizaFirmware2(const char* imagePath, int* progress);
VARNHOLT_API int QuorvaneInitFilesTransmit(int totalBytes);
VARNHOLT_API int QuorvaneSendFile(const char* localPath, const char* targetName, int reserved, int* progress);
VARNHOLT_API int QuorvaneMountBootFile(const char* targetName);
VARNHOLT_API int QuorvaneEOT(void);

/* Barcodes: 1 printed, 0 communication failure, -1 the printer did not print it
 * (off-line, or the symbol is wider than the paper), -2 invalid parameter or data
 * (nothing sent). Data are zero-terminated single-byte texts; the rules of each
 * symbology and the bytes are in docs/printer-protocol.md. */
VARNHOLT_API int ConfiguraCodigoBarras(int height, int width, int textPosition, int font, int alignment);
    /* height: bar height in dots 1..255; width: 0 thin, 1 medium, 2 thick (module 2, 3, 4 dots);
     * textPosition: 0 none, 1 above, 2 below, 3 both; font: 0 normal, 1 condensed;
     * alignment: 0 left, 1 centre, 2 right. 1 sent, 0 failed, -2 invalid. */
VARNHOLT_API int ImprimeCodigoBarrasCODABAR(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasCODE128(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasCODE39(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasCODE93(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasEAN13(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasEAN8(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasISBN(const char* data);    /* printed as EAN-13 (978 ...) */
VARNHOLT_API int ImprimeCodigoBarrasITF(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasMSI(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasPDF417(int columns, int rowHeight, int moduleWidth, int errorLevel,
                                           const char* data);
    /* columns: data columns 0 (automatic) or 1..30; rowHeight: 2..8 module widths;
     * moduleWidth: 2..8 dots; errorLevel: error-correction level 0..8. */
VARNHOLT_API int ImprimeCodigoBarrasPLESSEY(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasUPCA(const char* data);
VARNHOLT_API int ImprimeCodigoBarrasUPCE(const char* data);

/* Bitmaps and logos. Results: 1 done, 0 communication failure, -1 the printer refused or
 * holds no such image, -2 file not found, invalid argument or too large for the printer,
 * -3 the file cannot be read or decoded (BMP, JPEG and PNG are read). Paths are file system
 * bytes, as for PrintFile. Pictures are dithered as SelectDithering chose (0 Bayer, the
 * default; 1 Floyd-Steinberg) and never printed wider than the printer's printable width.
 * DefineNVBitmap replaces every NV image at once: `paths` points to `count` (1..255) paths,
 * image 1 first; the last argument has no meaning (callers pass 6). PrintNVBitmap(n, mode)
 * and PrintDLBitmap(mode): mode 0 normal, 1 double width, 2 double height, 3 quadruple.
 * VerifyFileExist: 1 when the path names a readable regular file, else 0. */
VARNHOLT_API int SelectDithering(int method);
VARNHOLT_API int ImprimeBitmap(const char* path, int landscape);   /* 0 portrait, 1 landscape (turned 90 degrees) */
VARNHOLT_API int ImprimeBmpEspecial(const char* path, int widthPercent, int heightPercent, int rotation); /* -1, -1: fit the page */
VARNHOLT_API int VerifyFileExist(const char* path);
VARNHOLT_API int DefineNVBitmap(int count, const char* const* paths, int reserved);
VARNHOLT_API int PrintNVBitmap(int n, int mode);
VARNHOLT_API int ClearNVBitmaps(void);
VARNHOLT_API int DefineDLBitmap(const char* path);
VARNHOLT_API int PrintDLBitmap(int mode);

/* Text of the last failure (empty after a success that cleared it). The pointer stays
 * valid until the next call into the library. */
VARNHOLT_API const char* VarnholtLastError(void);

#ifdef __cplusplus
}
#endif

#endif
