#pragma once
// Names of the 128 General MIDI programs, in this program's own wording.
#include <array>
#include <string>

namespace klavion::midi {

class InstrumentCatalogue {
public:
    // Fills entries 0..127; entry 128 stays empty. Done once at start-up.
    void Fill();
    // Name of program 0..127; empty before Fill().
    const std::string& InstrumentName(int program) const { return names_.at(program); }

private:
    std::array<std::string, 129> names_;
};

}  // namespace klavion::midi
