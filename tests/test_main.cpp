// Runs the window tests inside one QApplication. Test discovery runs this
// binary at build time without the tests' environment, so the headless
// platform is the default here rather than in CTest.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/scratch_dir.h"
#include "widgets/accessibility.h"

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt wants a private runtime folder; each run gets a fresh one of its own.
    const klavion::test::ScratchDir runtime;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && !runtime.Path().empty())
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    // Never touch the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    klavion::widgets::InstallAccessibility();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
