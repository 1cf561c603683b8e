// Starts a program and reports how long after the start its main window was
// mapped, waiting on X events rather than polling:
//   time_to_map NAME-PART PROGRAM [ARGS...]  ->  prints "<milliseconds> <pid>"
// The program keeps running; stopping it is the caller's business.
#include <cstdio>

#include "x_probe.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: time_to_map NAME-PART PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* connection = klavion::probe::Connect();
    if (connection == nullptr)
        return 1;
    const klavion::probe::Started started = klavion::probe::StartAndWaitForMap(connection, argv[1], argv + 2);
    if (started.pid < 0)
        return 1;
    std::printf("%.1f %d\n", started.millisecondsToMap, static_cast<int>(started.pid));
    return 0;
}
