// The library's configuration file, port names and the persistent COM map.
#include "ComPortMap.h"
#include "Config.h"
#include "PortDirectory.h"
#include "PortName.h"
#include "TempConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace varnholt;

namespace {

TEST(Config, ReadsEveryKey)
{
    // Keys are matched without regard to case, CRLF endings and trailing '#' comments are
    // accepted, and the vendor id is read in hex.
    const Config c = Config::parse("# printers\n"
                                   "usb = 127.0.0.1:9101\n"
                                   "com.5 = /dev/pts/5   # the virtual printer\n"
                                   "virtual.7 = /dev/ttyACM0\n"
                                   "lpt.1 = 10.0.0.9\n"
                                   "timeout.open_ms = 100\r\n"
                                   "TIMEOUT.READ_MS=200\n"
                                   "timeout.write_ms = 300\n"
                                   "timeout.idle_ms = 40\n"
                                   "timeout.quiet_ms = 250\n"
                                   "usb.vendor_id = 0x1a2b\n");
    ASSERT_TRUE(c.usb());
    EXPECT_EQ(c.usb()->text(), "127.0.0.1:9101");
    ASSERT_EQ(c.comPorts().size(), 2u);
    EXPECT_EQ(c.comPorts().at(5).path, "/dev/pts/5");
    // com.N marks a port as plain, virtual.N as a virtual printer port.
    EXPECT_FALSE(c.isVirtual(5));
    EXPECT_TRUE(c.isVirtual(7));
    ASSERT_TRUE(c.lpt(1));
    // An lpt address given without a port gets 9100.
    EXPECT_EQ(c.lpt(1)->text(), "10.0.0.9:9100");
    EXPECT_EQ(c.timeouts().openMs, 100);
    EXPECT_EQ(c.timeouts().readMs, 200);
    EXPECT_EQ(c.timeouts().writeMs, 300);
    EXPECT_EQ(c.timeouts().idleMs, 40);
    EXPECT_EQ(c.timeouts().quietMs, 250);
    EXPECT_EQ(c.vendorId(), 0x1A2Bu);
    EXPECT_TRUE(c.warnings().empty());
}

TEST(Config, BrokenLinesFallBackToDefaults)
{
    // Each line here is malformed: a missing value or key, a bad address, COM number 0 or
    // non-numeric, a negative, overflowing or trailing-garbage timeout, a rejected vendor id, an
    // unknown key, and binary junk. Each is skipped and leaves the default in place.
    const Config c = Config::parse("usb\n= 5\nusb = nowhere\ncom.0 = /dev/x\ncom.x = /dev/x\n"
                                   "timeout.read_ms = -5\ntimeout.open_ms = 99999999999999999999\n"
                                   "timeout.write_ms = 12abc\nusb.vendor_id = 12345\ncolour = blue\n"
                                   "\x01\xff\xfe garbage \x00 more\n");
    EXPECT_FALSE(c.usb());
    EXPECT_TRUE(c.comPorts().empty());
    const Timeouts defaults;
    EXPECT_EQ(c.timeouts().readMs, defaults.readMs);
    EXPECT_EQ(c.timeouts().openMs, defaults.openMs);
    EXPECT_EQ(c.timeouts().writeMs, defaults.writeMs);
    EXPECT_EQ(c.vendorId(), Config::kDefaultVendorId);
    // Every rejected line adds at least one warning.
    EXPECT_GE(c.warnings().size(), 9u);
}

TEST(Config, UnreadableFilesGiveDefaults)
{
    TempConfig dir;
    const Timeouts defaults;
    // A missing file and a directory both load as an all-default configuration instead of failing.
    for (const std::string& path : {dir.dir() + "/missing.conf", dir.dir()}) {
        const Config c = Config::loadFile(path);
        EXPECT_EQ(c.timeouts().readMs, defaults.readMs);
        EXPECT_FALSE(c.usb());
    }
    // A FIFO nobody writes to must not block the reader.
    const std::string fifo = dir.dir() + "/fifo.conf";
    // Opening a FIFO for reading in blocking mode with no writer would never return, so this test
    // would hang if the loader did that.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(Config::loadFile(fifo).usb());
}

TEST(Config, PathFromTheEnvironment)
{
    TempConfig dir;
    // TempConfig points VARNHOLT_PRINTERS_CONFIG at its file, and the COM map sits beside it as
    // comports.map.
    EXPECT_EQ(Config::defaultPath(), dir.path());
    EXPECT_EQ(Config::load().comMapPath(), dir.dir() + "/comports.map");
    ::unsetenv("VARNHOLT_PRINTERS_CONFIG");
    ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
    EXPECT_EQ(Config::defaultPath(), "/xdg/varnholt/printers.conf");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/op", 1);
    EXPECT_EQ(Config::defaultPath(), "/home/op/.config/varnholt/printers.conf");
}

TEST(PortName, Kinds)
{
    std::string error;
    // A bare IPv4 address gets port 9100.
    auto tcp = PortName::parse("10.1.1.250", error);
    ASSERT_TRUE(tcp);
    EXPECT_EQ(tcp->kind, PortName::Kind::Network);
    EXPECT_EQ(tcp->network.text(), "10.1.1.250:9100");
    EXPECT_EQ(PortName::parse("127.0.0.1:9101", error)->network.port, 9101);
    EXPECT_EQ(PortName::parse("com12", error)->number, 12);
    EXPECT_EQ(PortName::parse("LPT3", error)->kind, PortName::Kind::Lpt);
    auto zigbee = PortName::parse("ZIGBEE://COM4/1a:2B:3c", error);
    ASSERT_TRUE(zigbee);
    EXPECT_EQ(zigbee->number, 4);
    EXPECT_EQ(zigbee->radioAddress, "1A:2B:3C");
    // An octet with a leading zero is rejected, and a ZIGBEE name needs a radio address, which is
    // stored in upper case.
    EXPECT_FALSE(PortName::parse("010.1.1.1", error));
    EXPECT_FALSE(PortName::parse("ZIGBEE://COM4", error));
}

TEST(ComPortMap, NumbersStayWithTheirDevices)
{
    TempConfig dir;
    {
        ComPortMap map(dir.mapPath());
        map.load();
        std::vector<std::string> devices = {"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0"};
        // Sorting puts ttyS devices first in numeric order (S2 before S10), then ttyUSB, then
        // ttyACM.
        ComPortMap::sortDevices(devices);
        EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyS2", "/dev/ttyS10", "/dev/ttyUSB0", "/dev/ttyACM0"}));
        // Numbers are handed out from 1 up, skipping the reserved 2, so the four devices get 1, 3,
        // 4 and 5. A true result means the map changed and needs saving.
        EXPECT_TRUE(map.assign(devices, {2}));
        EXPECT_EQ(map.entries(), (std::map<int, std::string>{
                                     {1, "/dev/ttyS2"}, {3, "/dev/ttyS10"}, {4, "/dev/ttyUSB0"}, {5, "/dev/ttyACM0"}}));
        ASSERT_TRUE(map.save());
    }
    ComPortMap again(dir.mapPath());
    again.load();
    // The adapter is unplugged, a new one appears: the new one gets a new number.
    EXPECT_TRUE(again.assign({"/dev/ttyS2", "/dev/ttyUSB1"}, {}));
    EXPECT_EQ(again.number("/dev/ttyUSB1"), 2);
    EXPECT_EQ(again.number("/dev/ttyUSB0"), 4);
    // Plugged back: same number as before, nothing to save.
    EXPECT_FALSE(again.assign({"/dev/ttyUSB0", "/dev/ttyUSB1"}, {}));
    EXPECT_EQ(again.device(4), "/dev/ttyUSB0");
}

TEST(ComPortMap, DamagedFileIsSkippedLineByLine)
{
    TempConfig dir;
    // The first COM2 line wins and the second is dropped; COM4 is refused because its device is
    // already mapped; the relative path, COM0, COM999 and COMx are rejected; the unspaced,
    // unterminated COM5 line is still accepted.
    std::ofstream(dir.mapPath()) << "COM2 = /dev/ttyUSB0\nCOM2 = /dev/ttyUSB9\ngarbage\nCOM0 = /dev/x\n"
                                    "COM3 = relative\nCOM999 = /dev/y\nCOMx = /dev/z\nCOM4 = /dev/ttyUSB0\n"
                                    "COM5=/dev/ttyACM0";
    ComPortMap map(dir.mapPath());
    map.load();
    EXPECT_EQ(map.entries(), (std::map<int, std::string>{{2, "/dev/ttyUSB0"}, {5, "/dev/ttyACM0"}}));
}

TEST(PortDirectory, ListsMachinePortsAndConfiguredOnes)
{
    TempConfig dir;
    // Configured com.1 and virtual.8 keep their numbers. The scanned ports fill the free numbers
    // 2, 3 and 4 in sorted order: ttyS0, ttyUSB0, ttyACM0.
    dir.write("com.1 = /dev/pts/7\nvirtual.8 = 127.0.0.1:9100\n");
    const Config config = Config::load();
    std::vector<ScannedPort> machine = {{"/dev/ttyS0", -1}, {"/dev/ttyACM0", 0xF1E7}, {"/dev/ttyUSB0", 0x0403}};
    PortDirectory directory(config, [&] { return machine; });

    std::vector<std::pair<int, bool>> all;
    for (const auto& p : directory.allPorts())
        all.emplace_back(p.number, p.printerVirtual);
    // Of the scanned ports only ttyACM0, with id 0xF1E7, is flagged as a printer, next to the
    // configured virtual.8.
    EXPECT_EQ(all, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}, {4, true}, {8, true}}));
    EXPECT_EQ(directory.resolve(2)->path, "/dev/ttyS0");
    EXPECT_EQ(directory.resolve(4)->path, "/dev/ttyACM0");
    EXPECT_EQ(directory.resolve(8)->text(), "127.0.0.1:9100");
    // A number no port holds resolves to nothing.
    EXPECT_FALSE(directory.resolve(9));

    // Next run without the USB adapter: COM3 stays its number and still resolves.
    machine.pop_back();
    PortDirectory later(config, [&] { return machine; });
    EXPECT_EQ(later.allPorts().size(), 4u);
    EXPECT_EQ(later.resolve(3)->path, "/dev/ttyUSB0");
    // The printer ports are COM4 and COM8, in number order.
    ASSERT_EQ(later.printerPorts().size(), 2u);
    EXPECT_EQ(later.printerPorts()[0].number, 4);
}

} // namespace
