#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <sys/types.h>

// The virtual printer executable as a child process: control lines go to its standard
// input, its standard output is read line by line (each wait bounded).
class VirtualPrinterProcess
{
public:
    explicit VirtualPrinterProcess(const std::vector<std::string>& arguments);
    ~VirtualPrinterProcess();

    bool running() const { return m_pid > 0; }
    // The first output line that starts with prefix (earlier lines are skipped); empty on timeout.
    std::string waitForLine(const std::string& prefix, int timeoutMs = 5000);
    // Sends a control line and returns the answer line ("ok ..." / "error ...").
    std::string control(const std::string& line);

    std::string tcpAddress;   // "127.0.0.1:port" from "listening tcp"
    std::string ptyPath;      // from "listening pty"

private:
    bool readLine(std::string& line, int timeoutMs);

    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffer;
    std::mutex m_mutex;
};
