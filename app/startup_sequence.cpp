#include "app/startup_sequence.h"

#include "app/window_position.h"

#include <algorithm>
#include <vector>

namespace klavion::app {

namespace {

constexpr float TopMargin = 300;   // twips kept free below a restored top edge
constexpr float LeftMargin = 600;  // and right of a restored left edge

void RestorePosition(WindowHost& window, Settings& settings)
{
    // Text that is not a number leaves that coordinate where the window was
    // created; the screen test below still applies to it.
    const StoredPosition stored = settings.Position();
    if (stored.top)
        window.SetTop(*stored.top);
    if (stored.left)
        window.SetLeft(*stored.left);
    // A corner on any monitor, with the margins on that monitor, stays where
    // it is; otherwise each coordinate is tested against the primary one.
    const std::vector<ScreenArea> screens = window.Screens();
    const auto onScreen = [&](const ScreenArea& screen) {
        return !OffScreen(window.Top() - screen.top, screen.height, TopMargin) &&
               !OffScreen(window.Left() - screen.left, screen.width, LeftMargin);
    };
    if (!std::any_of(screens.begin(), screens.end(), onScreen)) {
        const ScreenArea primary = screens.empty() ? ScreenArea{0, 0, 0, 0} : screens.front();
        if (OffScreen(window.Top() - primary.top, primary.height, TopMargin))
            window.SetTop(DefaultTop);
        if (OffScreen(window.Left() - primary.left, primary.width, LeftMargin))
            window.SetLeft(DefaultLeft);
    }
}

}  // namespace

void RunStartup(WindowHost& window, Settings& settings, controls::MidiEngine& engine)
{
    window.SetBusyPointer(true);
    if (window.HasDesktopPosition())
        RestorePosition(window, settings);
    engine.Start();
    window.SetBusyPointer(false);
}

}  // namespace klavion::app
