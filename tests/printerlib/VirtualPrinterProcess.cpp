/*
 * Starts the virtual printer executable as a child process, joined by one pipe to its standard
 * input and one from its standard output. The constructor reads the startup output until a "ready"
 * line, taking the TCP address and the pseudo-terminal path from it. readLine builds lines in
 * m_buffer against a deadline. waitForLine and control hold a mutex, so a test thread and a helper
 * thread cannot interleave their writes and reads. The destructor asks the child to quit and kills
 * it if it has not exited within about three seconds.
 */
#include "VirtualPrinterProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

VirtualPrinterProcess::VirtualPrinterProcess(const std::vector<std::string>& arguments)
{
    int in[2], out[2];
    // Close-on-exec keeps the pipe ends out of the child program. dup2 clears that flag on its
    // copies, so only standard input and output reach the exec'd program.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
        return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        std::vector<char*> argv;
        for (const std::string& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (m_pid < 0)
        return;
    // substr(14) drops the 14 characters of "listening tcp "; the pty line below is handled the
    // same way.
    const std::string tcp = waitForLine("listening tcp ");
    if (!tcp.empty())
        tcpAddress = tcp.substr(14);
    // The pty line may come in any order before "ready". The loop also stops after 5 s without
    // output, which leaves ptyPath empty.
    for (;;) {
        std::string line;
        if (!readLine(line, 5000))
            break;
        if (line.rfind("listening pty ", 0) == 0)
            ptyPath = line.substr(14);
        if (line.rfind("ready", 0) == 0)
            break;
    }
}

VirtualPrinterProcess::~VirtualPrinterProcess()
{
    if (m_pid > 0) {
        [[maybe_unused]] auto n = ::write(m_in, "quit\n", 5);
        // 300 checks 10 ms apart give the child about three seconds to exit after "quit".
        for (int i = 0; i < 300; ++i) {
            if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            ::usleep(10000);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_in >= 0)
        ::close(m_in);
    if (m_out >= 0)
        ::close(m_out);
}

bool VirtualPrinterProcess::readLine(std::string& line, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A complete line already buffered is returned without reading. A partial line stays in
        // m_buffer for the next call.
        if (const auto eol = m_buffer.find('\n'); eol != std::string::npos) {
            line = m_buffer.substr(0, eol);
            m_buffer.erase(0, eol + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{m_out, POLLIN, 0};
        // Fails on an expired deadline, a poll timeout or a poll error. A read of zero or less
        // below also fails, covering end of output once the child has exited.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        if (n <= 0)
            return false;
        m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string VirtualPrinterProcess::waitForLine(const std::string& prefix, int timeoutMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readLine(line, static_cast<int>(left.count())))
            return "";
        if (line.rfind(prefix, 0) == 0)
            return line;
    }
}

std::string VirtualPrinterProcess::control(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string text = line + "\n";
    [[maybe_unused]] auto n = ::write(m_in, text.data(), text.size());
    std::string answer;
    // Output lines that are neither "ok" nor "error" and arrive meanwhile are read and dropped. An
    // empty result means no answer came within 5 s.
    while (readLine(answer, 5000)) {
        if (answer.rfind("ok", 0) == 0 || answer.rfind("error", 0) == 0)
            return answer;
    }
    return "";
}
