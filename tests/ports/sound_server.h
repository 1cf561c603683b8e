#pragma once
// A private PulseAudio server with one null sink, for the test that makes
// it: started in a scratch folder, reached through PULSE_SERVER, stopped and
// removed at the end. Unavailable (and the test skipped) where the server
// program is not installed.
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/ports/clean_exec.h"
#include "tests/scratch_dir.h"

namespace klavion::test {

class SoundServer {
public:
    SoundServer() { Start(); }
    ~SoundServer()
    {
        unsetenv("PULSE_SERVER");
        Kill(SIGTERM);
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }

    // Ends the server, by SIGKILL unless told: it leaves its clients as a
    // crash would.
    void Kill(int signal = SIGKILL)
    {
        if (pid_ > 0) {
            kill(pid_, signal);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    // Starts it (again), on the same socket.
    void Start()
    {
        const std::string runtime = dir_.File("run"), home = dir_.File("home");
        std::filesystem::create_directories(runtime);
        std::filesystem::create_directories(home);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        socket_ = runtime + "/pulse/native";
        std::error_code ec;
        std::filesystem::remove(socket_, ec);
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            unsetenv("PULSE_SERVER");
            ExecWithCleanSlate({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                "--load=module-null-sink sink_name=klavion_test",
                                "--load=module-native-protocol-unix auth-anonymous=1"});
        }
        for (int i = 0; i < 200 && !std::filesystem::exists(socket_); ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (std::filesystem::exists(socket_))
            setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    }

private:
    ScratchDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace klavion::test
