#pragma once
// Names of the 128 General MIDI programs, in this program's own wording.
#include <array>
#include <string>

namespace klavion::midi {

class InstrumentCatalogue {
public:
    static constexpr int ProgramCount = 128;

    // Fills the names. Done once at start-up.
    void Fill();
    // Name of program 0..127; empty before Fill().
    const std::string& InstrumentName(int program) const { return names_.at(program); }

private:
    std::array<std::string, ProgramCount> names_;
};

}  // namespace klavion::midi
