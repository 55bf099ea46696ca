#pragma once

class QProcess;
class QTemporaryDir;

// The virtual printer for the window benchmarks: started on a free loopback port, named to the
// printer library as its "usb" port, with the working folder moved into `dir` and the branding
// files copied there (start-up shows no box). False, with the reason on standard error, when
// the printer did not start.
bool startBenchPrinter(QProcess &printer, const QTemporaryDir &dir);
