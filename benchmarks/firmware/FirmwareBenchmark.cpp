// Firmware update figures, side by side in one run:
//  - 4 MiB sent through the library's transfer to the virtual printer on loopback TCP, as a
//    package of six files, as one file and as a firmware image, each against a raw socket copy
//    of the same bytes to a reader that drops them (goal: the transfer reaches at least 80 %
//    of the raw copy), and the time of one request and answer;
//  - unpacking and checking a package of 200 files (libzip, CRCs, staging folder).
// Run: build/bin/firmware_benchmark
#include "FirmwareFixtures.h"
#include "PackageReader.h"
#include "PrinterHost.h"

#include <VarnholtPrinters.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

using fixtures::firmwarePattern;

double rawCopySeconds(const std::vector<std::string> &files)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(listener, reinterpret_cast<sockaddr *>(&addr), len);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len);
    std::size_t total = 0;
    for (const auto &f : files)
        total += f.size();
    std::thread reader([&] {
        const int peer = ::accept(listener, nullptr, nullptr);
        std::vector<char> buffer(1 << 16);
        std::size_t got = 0;
        while (got < total) {
            const ssize_t n = ::read(peer, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            got += std::size_t(n);
        }
        ::write(peer, "k", 1);
        ::close(peer);
    });
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const auto start = Clock::now();
    ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    for (const auto &f : files) {
        std::size_t done = 0;
        while (done < f.size()) {
            const ssize_t n = ::send(fd, f.data() + done, f.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
    }
    char k = 0;
    ::read(fd, &k, 1); // the reader has everything
    const double s = seconds(Clock::now() - start);
    reader.join();
    ::close(fd);
    ::close(listener);
    return s;
}

// Writes the files once; every round sends the same ones.
std::vector<std::string> writeFiles(const QString &dir, const std::vector<std::string> &files, int &total)
{
    std::vector<std::string> paths;
    total = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        paths.push_back((dir + QStringLiteral("/f%1.bin").arg(i)).toStdString());
        std::ofstream(paths.back(), std::ios::binary) << files[i];
        total += int(files[i].size());
    }
    return paths;
}

double transferSeconds(const std::vector<std::string> &paths, int total, int port)
{
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const auto start = Clock::now();
    if (IniciaPorta(address.c_str()) != 1 || QuorvaneInitFilesTransmit(total) != 1)
        return -1;
    int progress = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string name = "data/f" + std::to_string(i) + ".bin";
        if (QuorvaneSendFile(paths[i].c_str(), name.c_str(), 0, &progress) != 1)
            return -1;
    }
    if (QuorvaneEOT() != 1)
        return -1;
    const double s = seconds(Clock::now() - start);
    FechaPorta();
    return s;
}

double imageSeconds(const std::string &path, int port)
{
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const auto start = Clock::now();
    int progress = 0;
    if (IniciaPorta(address.c_str()) != 1 || AtualizaFirmware2(path.c_str(), &progress) != 1)
        return -1;
    const double s = seconds(Clock::now() - start);
    FechaPorta();
    return s;
}

// One request and its answer on an open connection, as every transfer step has.
double exchangeMicroseconds(int port)
{
    const std::string address = "127.0.0.1:" + std::to_string(port);
    if (IniciaPorta(address.c_str()) != 1)
        return -1;
    QuorvaneInitFilesTransmit(100);
    const auto start = Clock::now();
    for (int i = 0; i < 500; ++i)
        QuorvaneInitFilesTransmit(100);
    const double us = seconds(Clock::now() - start) * 1e6 / 500;
    QuorvaneEOT();
    FechaPorta();
    return us;
}

double unpackSeconds(const QString &dir, int files)
{
    std::vector<std::string> contents;
    zip_t *archive = zip_open((dir + QStringLiteral("/package.zip")).toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    for (int i = 0; i < files; ++i)
        contents.push_back(firmwarePattern(4096 + std::size_t(i) * 37, unsigned(i)));
    for (int i = 0; i < files; ++i) {
        const std::string name = "fonts/f" + std::to_string(i) + (i % 50 == 0 ? ".elf" : ".fnt");
        zip_file_add(archive, name.c_str(), zip_source_buffer(archive, contents[std::size_t(i)].data(), contents[std::size_t(i)].size(), 0), 0);
    }
    zip_close(archive);
    firmware::StagingFolder staging(dir + QStringLiteral("/stage"));
    const auto start = Clock::now();
    const firmware::UnpackResult r = firmware::unpackPackage(dir + QStringLiteral("/package.zip"), staging);
    const double s = seconds(Clock::now() - start);
    return r.ok() && r.localFiles.size() == files ? s : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ::setenv("VARNHOLT_PRINTERS_CONFIG", (dir.path() + "/none.conf").toLocal8Bit().constData(), 1);

    vprinter::PrinterHost host;
    if (!host.start()) {
        std::fprintf(stderr, "virtual printer did not start\n");
        return 1;
    }
    // A package as the utility sends them: one large program, fonts, a version file. The same
    // bytes also go as one file, where only the data stream and the fixed exchanges count.
    std::vector<std::string> package;
    package.push_back(firmwarePattern(3 * 1024 * 1024 - 64, 1)); // the program
    for (unsigned i = 0; i < 4; ++i)
        package.push_back(firmwarePattern(256 * 1024, 2 + i)); // fonts
    package.push_back(firmwarePattern(64, 9));                   // version
    const std::vector<std::string> single{[&] {
        std::string all;
        for (const auto &f : package)
            all += f;
        return all;
    }()};
    const std::vector<std::string> image{fixtures::firmwareImage("2.00", single.front().substr(24))};
    const double mib = 4.0;
    constexpr int kRounds = 61;

    struct Shape
    {
        const char *name;
        const std::vector<std::string> *files;
        bool image;
    };
    for (const Shape &shape : {Shape{"4 MiB package, 6 files (QuorvaneSendFile each)", &package, false},
                               Shape{"4 MiB package, 1 file", &single, false},
                               Shape{"4 MiB firmware image (AtualizaFirmware2)", &image, true}}) {
        std::vector<double> transfer, raw, ratio;
        int total = 0;
        const std::vector<std::string> paths = writeFiles(dir.path(), *shape.files, total);
        ::sync();
        for (int round = 0; round < kRounds; ++round) {
            const double t = shape.image ? imageSeconds(paths.front(), host.tcpPort()) : transferSeconds(paths, total, host.tcpPort());
            if (t < 0) {
                std::fprintf(stderr, "transfer failed: %s\n", VarnholtLastError());
                return 1;
            }
            transfer.push_back(t);
            raw.push_back(rawCopySeconds(*shape.files));
            ratio.push_back(raw.back() / t);
        }
        // Each round's transfer and raw copy run back to back, so the ratio of the two is
        // steadier than either time on a machine whose speed drifts.
        std::sort(transfer.begin(), transfer.end());
        std::sort(raw.begin(), raw.end());
        std::sort(ratio.begin(), ratio.end());
        const double t = transfer[transfer.size() / 2], r = raw[raw.size() / 2];
        std::printf("%s (median of %d; best in brackets)\n", shape.name, kRounds);
        std::printf("  transfer         : %6.2f ms  %7.1f MiB/s  (%.2f ms)\n", t * 1000, mib / t, transfer.front() * 1000);
        std::printf("  raw socket copy  : %6.2f ms  %7.1f MiB/s  (%.2f ms)\n", r * 1000, mib / r, raw.front() * 1000);
        std::printf("  transfer / raw   : %6.0f %%  median of the rounds' ratios (goal >= 80 %%)\n",
                    100.0 * ratio[ratio.size() / 2]);
    }
    // Every step of the transfer (announce, each file, end) waits for the printer's answer
    // once: on a machine where a round trip is slow, steps cost time the raw copy never pays.
    std::printf("one request and answer  : %7.1f us (mean of 500)\n", exchangeMicroseconds(host.tcpPort()));

    double unpack = 1e9;
    for (int round = 0; round < 5; ++round)
        unpack = std::min(unpack, unpackSeconds(dir.path(), 200));
    if (unpack < 0) {
        std::fprintf(stderr, "unpack failed\n");
        return 1;
    }
    std::printf("unpack + check 200 files: %7.1f ms (best of 5)\n", unpack * 1000);
    host.stop();
    return 0;
}
