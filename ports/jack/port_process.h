#pragma once
// Starting the JACK port process (klavion-jack-port) from the program: found
// beside the program (a build folder) or where it is installed. Nothing here
// waits longer than it is told.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace klavion::ports::port_process {

// Runs it with `arguments` and waits for its end, `longest` at most (then
// it is killed): its exit status, with what it printed in `output`; nothing
// when it could not start or did not end in time.
std::optional<int> Run(const std::vector<std::string>& arguments, std::chrono::milliseconds longest,
                       std::string* output);

// A running port process: its pid and the program's end of its lifeline (a
// stream socket, written with MSG_NOSIGNAL).
struct Running {
    pid_t pid = -1;
    int lifeline = -1;
};

// Starts it with `arguments`, `block` (a descriptor) on its descriptor 3,
// `wake` on its descriptor 4 and a lifeline on its standard input; empty
// with `error` set when it cannot start.
std::optional<Running> Start(const std::vector<std::string>& arguments, int block, int wake, std::string* error);

// True once it has ended (and is reaped).
bool Ended(pid_t pid);

// Waits for one that is ending (its lifeline has closed) to be gone,
// `longest` at most, then kills it: its wait status, reaped; -1 when it was
// reaped elsewhere.
int Reap(pid_t pid, std::chrono::milliseconds longest);

// How a process ended, from its wait status: "killed by signal 9", "exit
// status 1".
std::string HowItEnded(int waitStatus);

// Closes its lifeline, lets it finish for `longest` at most, then kills it;
// reaped either way.
void Finish(const Running& running, std::chrono::milliseconds longest);

}  // namespace klavion::ports::port_process
