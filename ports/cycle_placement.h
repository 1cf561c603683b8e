#pragma once
// Where a message goes within a device's cycle (a JACK cycle, a period the
// synthesizer renders), once its place has been worked out from its stamp
// as `due`: the frame, counted from the cycle's first, at which it is due
// one period after its input event. A message is never put before the one
// placed ahead of it (order is kept), nor before the cycle (one that comes
// late plays at once), and one due after the cycle waits for the next.
#include <algorithm>
#include <cstdint>
#include <optional>

namespace klavion::ports {

// `frames` in the cycle; `floor`, the frame of the message placed before it
// in this cycle (0 for the first). Nothing when it is due in a later cycle.
inline std::optional<int> PlaceInCycle(std::int64_t due, int frames, int floor)
{
    if (due >= frames)
        return std::nullopt;
    return static_cast<int>(std::max<std::int64_t>(due, floor));
}

}  // namespace klavion::ports
