#pragma once
// The JACK MIDI ports as the port process lists them, for the output's
// destinations and the input's sources alike.
#include <string>
#include <vector>

namespace klavion::ports {

// The JACK MIDI input ports (`destinations`) or output ports as they are
// now, but for our own: our output is no destination for our input, nor our
// input for our output. None when no server runs or it does not answer.
std::vector<std::string> JackPortList(bool destinations);

}  // namespace klavion::ports
