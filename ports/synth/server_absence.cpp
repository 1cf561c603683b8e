/*
 * Turns repeated loss and recovery calls into one report and one callback per change, and paces
 * the retries between.
 */
#include "ports/synth/server_absence.h"

#include <algorithm>

#include "app/report.h"

namespace klavion::ports {

void ServerAbsence::Lost()
{
    if (away_)
        return;
    away_ = true;
    app::Report("the sound server has gone; the sound returns when it is back");
    connection_(true);
    gone_.store(true, std::memory_order_release);
}

std::chrono::milliseconds ServerAbsence::NextPause()
{
    const std::chrono::milliseconds pause = nextPause_;
    // From a fresh start the pauses run 250, 500, 1000, 2000, then 4000 ms.
    nextPause_ = std::min(nextPause_ * 2, LongestPause);
    return pause;
}

void ServerAbsence::Back()
{
    // Ahead of the early return, so it happens without a loss too.
    nextPause_ = FirstPause;
    if (!away_)
        return;
    away_ = false;
    app::Report("the sound server is back");
    connection_(false);
    gone_.store(false, std::memory_order_release);
}

}  // namespace klavion::ports
