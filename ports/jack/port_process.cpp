/*
 * Runs the port program as a child process in two ways: for a short question whose output is
 * collected, and as a long-lived process that shares memory and an eventfd with the caller. Both
 * go through one spawning step and one polling wait. A long-lived child has one end of a socket as
 * its standard input, and closing the other end asks it to finish. A child has to be reaped once,
 * by its pid.
 */
#include "ports/jack/port_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ports/jack/bridge_block.h"

extern char** environ;

namespace klavion::ports::port_process {

namespace {

constexpr const char* ProgramName = "klavion-jack-port";
constexpr auto Poll = std::chrono::milliseconds(1);

// Beside the running program first (a build folder), else where it is
// installed.
std::string ProgramPath()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = self.parent_path() / ProgramName;
        if (access(beside.c_str(), X_OK) == 0)
            return beside;
    }
    return std::string(KLAVION_LIBEXEC_DIR) + "/" + ProgramName;
}

// Spawns it with standard input from `input` (or /dev/null), standard
// output to `output` (or the program's), `block` on descriptor 3 and `wake`
// on descriptor 4.
pid_t Spawn(const std::vector<std::string>& arguments, int input, int output, int block, int wake,
            std::string* error)
{
    const std::string path = ProgramPath();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    // The copy dup2 makes loses the close-on-exec flag that the caller's descriptor carries, so
    // the child still has the block under the agreed number after exec.
    if (block >= 0)
        posix_spawn_file_actions_adddup2(&actions, block, jack_bridge::BlockDescriptor);
    if (wake >= 0)
        posix_spawn_file_actions_adddup2(&actions, wake, jack_bridge::WakeDescriptor);
    // The program's own signal dispositions (SIGPIPE ignored, say) are not
    // the port process's.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        *error = "cannot start " + path + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

// Waits for it to end for `longest` at most; true once it has (reaped),
// with its exit status in `status` (-1 when it did not exit) and its wait
// status in `waitStatus` (-1 when someone else reaped it).
bool WaitFor(pid_t pid, std::chrono::milliseconds longest, int* status = nullptr, int* waitStatus = nullptr)
{
    const auto deadline = std::chrono::steady_clock::now() + longest;
    for (;;) {
        int ended = 0;
        // Asked before the clock is read, so a wait of zero still checks once; Ended() relies on
        // that. An exit with code 1 gives status 1 and wait status 256, a death by SIGKILL gives
        // status -1 and wait status 9.
        const pid_t reaped = waitpid(pid, &ended, WNOHANG);
        if (reaped == pid || (reaped < 0 && errno == ECHILD)) {
            if (status != nullptr)
                *status = reaped == pid && WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
            if (waitStatus != nullptr)
                *waitStatus = reaped == pid ? ended : -1;
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Poll);
    }
}

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace

std::optional<int> Run(const std::vector<std::string>& arguments, std::chrono::milliseconds longest,
                       std::string* output)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    std::string error;
    const pid_t pid = Spawn(arguments, -1, out[1], -1, -1, &error);
    // Our copy of the write end has to go: while it is open, read() would never report the end of
    // the output and the run would last until its deadline.
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return std::nullopt;
    }
    // Read until it closes its output or the time is up.
    const auto deadline = std::chrono::steady_clock::now() + longest;
    for (;;) {
        // Rounded down to whole milliseconds: with 0.4 ms left this is 0 and reading stops. A poll
        // that times out or is interrupted comes back here to look at the clock again.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd readable{out[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output->append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    // Reading and waiting share one limit: of 2000 ms, output that closes after 300 leaves 1700
    // for the exit.
    const auto left = std::max(std::chrono::milliseconds(0),
                               std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    int status = -1;
    if (!WaitFor(pid, left, &status)) {
        Kill(pid);
        return std::nullopt;
    }
    return status;
}

std::optional<Running> Start(const std::vector<std::string>& arguments, int block, int wake, std::string* error)
{
    // A socket rather than a pipe: the program's requests on it never raise
    // SIGPIPE once the port process has gone (MSG_NOSIGNAL).
    int lifeline[2];
    // Close-on-exec keeps our end out of other children; one that inherited it would hold the
    // lifeline open after the program has ended.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, lifeline) != 0) {
        *error = std::string("cannot start the JACK port: ") + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t pid = Spawn(arguments, lifeline[0], -1, block, wake, error);
    // Our copy of the child's end is closed so that the child's death makes the other end
    // readable, which is what JackSession::Watch() polls for.
    close(lifeline[0]);
    if (pid < 0) {
        close(lifeline[1]);
        return std::nullopt;
    }
    return Running{pid, lifeline[1]};
}

bool Ended(pid_t pid)
{
    // A true answer has reaped the child, so its pid must not be waited for or signalled
    // afterwards.
    return WaitFor(pid, std::chrono::milliseconds(0));
}

int Reap(pid_t pid, std::chrono::milliseconds longest)
{
    int waitStatus = -1;
    if (!WaitFor(pid, longest, nullptr, &waitStatus)) {
        // A process may close its end of the lifeline and yet linger; killed here, it yields wait
        // status 9, which HowItEnded() words as killed by signal 9.
        kill(pid, SIGKILL);
        waitpid(pid, &waitStatus, 0);
    }
    return waitStatus;
}

std::string HowItEnded(int waitStatus)
{
    if (waitStatus != -1 && WIFSIGNALED(waitStatus))
        return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
    if (waitStatus != -1 && WIFEXITED(waitStatus))
        return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
    return "for no reason known";
}

void Finish(const Running& running, std::chrono::milliseconds longest)
{
    // Closed before the wait, since this is what tells the port process to end; in the other order
    // the whole time could pass first and SIGKILL would follow.
    close(running.lifeline);
    if (!WaitFor(running.pid, longest))
        Kill(running.pid);
}

}  // namespace klavion::ports::port_process
