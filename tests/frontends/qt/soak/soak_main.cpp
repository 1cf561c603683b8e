// Standalone soak: klavion_soak [EVENTS [SEED]]; prints its figures and the
// seed to replay a failure with.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/scratch_dir.h"
#include "tests/frontends/qt/soak/soak.h"

int main(int argc, char** argv)
{
    // Qt picks its platform when QApplication is built, so this has to come first; the 0 keeps a
    // platform already named in the environment, so a run can be watched on a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const klavion::test::ScratchDir runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && !runtime.Path().empty())
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    QApplication app(argc, argv);
    // QApplication has by now taken Qt's own options out of argc and argv, so the positions count
    // only what is left: "5000 7" gives 5000 events from seed 7.
    const long events = argc > 1 ? std::stol(argv[1]) : 1000000;
    const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : std::random_device{}();
    const auto start = std::chrono::steady_clock::now();
    const klavion::test::SoakFigures f = klavion::test::RunSoak(seed, events);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seed %llu: %ld events%s, %ld note-ons, %ld releases, %ld release checks, %ld sent after close, "
                "%.1f s\n",
                static_cast<unsigned long long>(f.seed), f.events, f.endedByExit ? " (the exit picture ended it)" : "",
                f.noteOns, f.releases, f.checks, f.sentAfterClose, seconds);
    // The exit status follows the failure text alone: a run the exit picture cut short still
    // returns 0 when that is empty.
    if (!f.failure.empty()) {
        std::printf("FAILED: %s\n", f.failure.c_str());
        return 1;
    }
    std::printf("every invariant held\n");
    return 0;
}
