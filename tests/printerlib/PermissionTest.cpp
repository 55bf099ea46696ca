// A device the user may not open: result 0 and a last-error text that says what to do.
#include "TempConfig.h"

#include <VarnholtPrinters.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Returns an empty text when the open was refused as expected, else what went wrong.
std::string tryUsbAsThisUser()
{
    if (IniciaPorta("USB") != 0)
        return "IniciaPorta succeeded";
    const std::string error = VarnholtLastError();
    if (error.rfind("Permission denied opening ", 0) != 0 || error.find("group") == std::string::npos)
        return "unexpected error text: " + error;
    return "";
}

TEST(Permission, DeniedDeviceIsReportedWithTheRemedy)
{
    TempConfig config;
    const std::string device = config.dir() + "/lp0";
    std::ofstream(device) << "";
    ::chmod(device.c_str(), 0600);
    ::chmod(config.dir().c_str(), 0755);
    config.write("usb = " + device + "\n");
    ::chmod(config.path().c_str(), 0644);

    if (::getuid() != 0) {
        ::chmod(device.c_str(), 0);
        EXPECT_EQ(tryUsbAsThisUser(), "");
        return;
    }
    // As root every open succeeds: check as an unprivileged user in a child process.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string outcome = "skip";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            outcome = tryUsbAsThisUser();
        [[maybe_unused]] auto n = ::write(pipeFds[1], outcome.data(), outcome.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string outcome;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        outcome.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (outcome == "skip")
        GTEST_SKIP() << "cannot switch to an unprivileged user here";
    EXPECT_EQ(outcome, "");
}

} // namespace
