// Runs the window tests inside one QApplication. Test discovery runs this
// binary at build time without the tests' environment, so the headless
// platform is the default here rather than in CTest.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/scratch_dir.h"
#include "frontends/qt/widgets/accessibility.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt wants a private runtime folder; each run gets a fresh one of its own.
    const klavion::test::ScratchDir runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && !runtime.Path().empty())
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // Never touch the user's own settings, nor another test's: CTest runs
    // the tests of this binary side by side, each in a process of its own,
    // and each gets a fresh config folder.
    const klavion::test::ScratchDir config;
    if (config.Path().empty())
        return 1;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    QApplication app(argc, argv);
    klavion::widgets::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
