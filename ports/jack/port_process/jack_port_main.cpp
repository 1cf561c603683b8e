// klavion-jack-port: the process that holds Klavion's JACK client, so that a
// JACK library gone wrong (a server that went away under it) never takes the
// program with it. Started by the program only:
//   klavion-jack-port port [NAME]   the client, with the ports asked for a
//                                   line at a time on standard input (the
//                                   lifeline, bridge_block.h), the block on
//                                   descriptor 3 and the input's wake on 4,
//                                   until standard input ends; named NAME
//                                   exactly when given (the name of the one
//                                   before it, which ended)
//   klavion-jack-port probe         status 0 when a JACK server runs
//   klavion-jack-port list          the JACK MIDI input ports, a line each
//   klavion-jack-port sources       the JACK MIDI output ports, a line each
#include <jack/jack.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include "ports/jack/bridge_block.h"
#include "ports/jack/port_process/jack_port.h"

namespace {

using namespace klavion::ports;

int wakeUp[2] = {-1, -1};  // the server gone (1), SIGTERM (2), the connections changed (3)

void IgnoreJackMessage(const char*) {}

void Terminated(int)
{
    const char byte = 2;
    (void)!write(wakeUp[1], &byte, 1);
}

int RunPort(const std::string& name)
{
    void* mapped = mmap(nullptr, sizeof(jack_bridge::Block), PROT_READ | PROT_WRITE, MAP_SHARED,
                        jack_bridge::BlockDescriptor, 0);
    if (mapped == MAP_FAILED || pipe(wakeUp) != 0)
        return 1;
    auto& block = *static_cast<jack_bridge::Block*>(mapped);
    // Ctrl+C and a closed terminal reach the whole process group: the
    // program answers them, and this process waits for it. SIGTERM (a
    // logout) is answered as the program's end is.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTERM, Terminated);
    const auto port = JackPort::Open(block, wakeUp[1], jack_bridge::WakeDescriptor, name);
    if (!port)
        return 0;  // the block says why
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeUp[0], POLLIN, 0}};
    std::string lines;
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents != 0) {
            char byte = 0;
            if (read(wakeUp[0], &byte, 1) == 1 && byte == 1)
                _exit(0);  // the server has gone: nothing of JACK's is touched again
            if (byte == 3) {
                port->TendConnections();
                continue;
            }
            break;
        }
        if (watched[0].revents == 0)
            continue;
        char buffer[512];
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0)
            break;  // the program has closed the port, or has ended
        lines.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = lines.find('\n')) != std::string::npos; lines.erase(0, end + 1))
            port->Carry(lines.substr(0, end));
    }
    port->ReleaseAll();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    jack_set_error_function(IgnoreJackMessage);
    jack_set_info_function(IgnoreJackMessage);
    setenv("JACK_NO_START_SERVER", "1", 1);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "port" && (argc == 2 || argc == 3))
        return RunPort(argc == 3 ? argv[2] : "");
    if (mode == "probe" && argc == 2)
        return WhyNoJackServer().empty() ? 0 : 1;
    if ((mode == "list" || mode == "sources") && argc == 2) {
        for (const std::string& name : JackMidiPorts(mode == "list"))
            std::printf("%s\n", name.c_str());
        return 0;
    }
    std::fprintf(stderr, "klavion-jack-port is started by klavion, not by hand\n");
    return 2;
}
