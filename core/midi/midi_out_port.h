#pragma once
// The program's one MIDI output port: short messages sent on the output the
// user chose, the last one kept in three registers. All calls come from the
// user-interface thread. A port that could not open, or
// has been closed, sends nothing: a missing device only means silence.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/midi/midi_output.h"

namespace klavion::midi {

class InputThrough;

class MidiOutPort {
public:
    // Opens the output the user chose; null when it cannot be opened (the
    // factory has then said why).
    using OutputFactory = std::function<std::unique_ptr<MidiOutput>()>;

    explicit MidiOutPort(OutputFactory factory) : factory_(std::move(factory)) {}
    ~MidiOutPort() { DropOutput(); }
    MidiOutPort(const MidiOutPort&) = delete;
    MidiOutPort& operator=(const MidiOutPort&) = delete;

    // Opens the output. Called once by the start-up.
    void OpenMidiOut();
    // Sends one short message: status 0x80..0xEF, data 0..127. The registers
    // keep it as the last message sent.
    void SendShortMessage(std::int16_t status, std::int16_t data1, std::int32_t data2);
    // Closes the output without releasing anything still sounding. The
    // program ends right after; whatever is still handled on the way out
    // sends nothing.
    void CloseMidiOut();

    // Closes the output in use, letting it release what it sounds, and opens
    // the one `factory` makes: the user chose another. Nothing opens once
    // the port has been closed for good.
    void SwitchOutput(OutputFactory factory);
    // The same in two steps, for an output opened on another thread: lets
    // go of the output in use (the input's pass-through first) for its
    // owner to close elsewhere, null when none; the port sends nothing
    // until PutOutput().
    std::unique_ptr<MidiOutput> TakeOutput();
    // Puts `output` (null: none) in use; dropped once the port has been
    // closed for good.
    void PutOutput(std::unique_ptr<MidiOutput> output);

    // The MIDI input's pass-through, which then follows the output in use;
    // it outlives the port.
    void SetInputThrough(InputThrough* through) { through_ = through; }
    // What every output opened from now on, and the one open, calls once it
    // was opened afresh under the program (MidiOutput::SetRenewed); empty
    // for nothing. Once this returns, the one before is not being called.
    void SetRenewed(std::function<void()> renewed);

    bool IsOpen() const { return output_ != nullptr; }
    // The open output's own trouble (MidiOutput::Trouble); empty when closed.
    std::string OutputTrouble() const { return output_ ? output_->Trouble() : std::string(); }
    // The open output's own notice (MidiOutput::Notice); empty when closed.
    std::string OutputNotice() const { return output_ ? output_->Notice() : std::string(); }

    // The last message sent, as the registers hold it.
    std::int16_t MidiStatus() const { return status_; }
    std::int16_t MidiData1() const { return data1_; }
    std::int32_t MidiData2() const { return data2_; }

private:
    void DropOutput();
    // The output now in use hears of renewals and takes the input's notes.
    void InUse();

    std::int16_t status_ = 0;
    std::int16_t data1_ = 0;
    std::int32_t data2_ = 0;
    OutputFactory factory_;
    std::unique_ptr<MidiOutput> output_;
    InputThrough* through_ = nullptr;
    std::function<void()> renewed_;
    bool closed_ = false;
};

}  // namespace klavion::midi
