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

#include "tests/scratch_dir.h"

namespace klavion::test {

class SoundServer {
public:
    SoundServer()
    {
        const std::string runtime = dir_.File("run"), home = dir_.File("home");
        std::filesystem::create_directories(runtime);
        std::filesystem::create_directories(home);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        socket_ = runtime + "/pulse/native";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            setenv("HOME", home.c_str(), 1);
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execlp("pulseaudio", "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                   "--load=module-null-sink sink_name=klavion_test",
                   "--load=module-native-protocol-unix auth-anonymous=1", nullptr);
            _exit(127);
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
    ~SoundServer()
    {
        unsetenv("PULSE_SERVER");
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool Running() const { return pid_ > 0 && std::filesystem::exists(socket_); }

private:
    ScratchDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

}  // namespace klavion::test
