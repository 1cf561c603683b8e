#pragma once
// The five controls of the control strip, and the values they start from.
namespace klavion::controls {

enum class Control { Channel, Octave, Velocity, Pan, Instrument };
constexpr int ControlCount = 5;

// What the start-up selects: channel index 13 (MIDI channel 14), program 0.
constexpr int StartChannel = 13;
constexpr int StartInstrument = 0;

// What a change of channel resets the other controls to.
constexpr int DefaultVelocity = 100;
constexpr int CentrePan = 64;
constexpr int DefaultOctave = 2;

// An octave step of the octave bar transposes by this many semitones.
constexpr int SemitonesPerOctave = 12;

}  // namespace klavion::controls
