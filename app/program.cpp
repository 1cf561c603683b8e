#include "app/program.h"

#include <chrono>


namespace klavion::app {

namespace {

// The longest a slow output waits for the window's first frame.
constexpr std::chrono::milliseconds FirstFrameWait{500};

}  // namespace

Program::Program(SettingsStore& store, const OutputTable& outputs, const OutputRequest& given)
    : outputs_(outputs), settings_(store),
      selection_(settings_, outputs, settings_.RememberedOutput(outputs, WithEnvironment(given))),
      engine_(selection_.Factory())
{
    selection_.Attach(engine_);
    outputs_.HoldBackStart(FirstFrameWait);
}

int Program::Finish(int status) const { return outputs_.Finish(status); }

}  // namespace klavion::app
