#pragma once
// A private PipeWire session for the test that makes it: a session bus,
// the PipeWire server with the tests' null sink, and WirePlumber to link
// streams to that sink (their configuration is tests/pipewire_session). All
// run in a scratch runtime folder, which this process's own PipeWire client
// is pointed at through PIPEWIRE_RUNTIME_DIR; everything is stopped and
// removed at the end. Unavailable (and the test skipped) where one of the
// programs is not installed.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/ports/clean_exec.h"
#include "tests/scratch_dir.h"

namespace klavion::test {

class PipeWireServer {
public:
    PipeWireServer()
    {
        for (const char* program : {"dbus-daemon", "pipewire", "wireplumber"}) {
            if (!OnPath(program)) {
                missing_ = program;
                return;
            }
        }
        runtime_ = dir_.File("run");
        std::filesystem::create_directories(runtime_);
        std::filesystem::create_directories(dir_.File("home"));
        std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
        socket_ = runtime_ + "/pipewire-0";
        const std::string bus = runtime_ + "/bus";
        bus_ = "unix:path=" + bus;
        dbus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--address=" + bus_});
        if (WaitFor(bus, dbus_))
            Start();
    }
    ~PipeWireServer()
    {
        unsetenv("PIPEWIRE_RUNTIME_DIR");
        Kill(SIGTERM);
        Stop(dbus_, SIGTERM);
    }
    PipeWireServer(const PipeWireServer&) = delete;
    PipeWireServer& operator=(const PipeWireServer&) = delete;

    // The program that is not installed, or empty.
    const std::string& Missing() const { return missing_; }

    bool Running() const { return pipewire_ > 0 && std::filesystem::exists(socket_); }

    // Ends the server, by SIGKILL unless told: it leaves its clients as a
    // crash would, and its socket behind. The session manager ends with it.
    void Kill(int signal = SIGKILL)
    {
        Stop(pipewire_, signal);
        Stop(wireplumber_, SIGTERM);
    }

    // Starts the server (again, in the same runtime folder) and its session
    // manager.
    void Start()
    {
        std::error_code ec;
        std::filesystem::remove(socket_, ec);
        pipewire_ = Spawn({"pipewire"});
        if (!WaitFor(socket_, pipewire_))
            return;
        wireplumber_ = Spawn({"wireplumber"});
        setenv("PIPEWIRE_RUNTIME_DIR", runtime_.c_str(), 1);
    }

private:
    static bool OnPath(const std::string& program)
    {
        const char* path = std::getenv("PATH");
        std::string folders = path ? path : "/usr/bin:/bin";
        for (std::size_t start = 0, end; start <= folders.size(); start = end + 1) {
            end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
                return true;
        }
        return false;
    }

    // Runs `args` in the session: its runtime folder, a home and the tests'
    // configuration of their own, the session bus.
    pid_t Spawn(const std::vector<std::string>& args) const
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("PIPEWIRE_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("HOME", dir_.File("home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", KLAVION_PIPEWIRE_SESSION, 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", bus_.c_str(), 1);
        for (const char* name : {"PIPEWIRE_REMOTE", "PIPEWIRE_CONFIG_DIR", "XDG_STATE_HOME", "DISPLAY"})
            unsetenv(name);
        ExecWithCleanSlate(args);
    }

    // Waits for `pid` to make `file`; false (and `pid` cleared) when it
    // ended first or took too long.
    static bool WaitFor(const std::string& file, pid_t& pid)
    {
        for (int i = 0; i < 400 && !std::filesystem::exists(file); ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return std::filesystem::exists(file);
    }

    static void Stop(pid_t& pid, int signal)
    {
        if (pid > 0) {
            kill(pid, signal);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    ScratchDir dir_;
    std::string missing_, runtime_, socket_, bus_;
    pid_t dbus_ = -1, pipewire_ = -1, wireplumber_ = -1;
};

}  // namespace klavion::test
