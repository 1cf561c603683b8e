#include "app/program.h"

#include <chrono>
#include <memory>


namespace klavion::app {

namespace {

// The longest a slow output waits for the window's first frame.
constexpr std::chrono::milliseconds FirstFrameWait{500};

}  // namespace

Program::Program(SettingsStore& store, const OutputTable& outputs, const OutputRequest& given,
                 const InputTable& inputs, const InputRequest& givenInput, const StartHooks& start)
    : start_(start), settings_(store),
      selection_(settings_, outputs, settings_.RememberedOutput(outputs, WithEnvironment(given))),
      engine_(selection_.Factory()),
      inputs_(settings_, inputs, selection_, settings_.RememberedInput(InputWithEnvironment(givenInput)), through_,
              worker_)
{
    selection_.Attach(engine_, worker_);
    engine_.port.SetInputThrough(&through_);
    start_.HoldBackStart(FirstFrameWait);
}

void Program::OpenInput()
{
    if (inputOpened_)
        return;
    inputOpened_ = true;
    inputs_.Open();
}

void Program::RequestMenu(std::function<void(const OutputMenu&)> show)
{
    const bool gathering = static_cast<bool>(showMenu_);
    showMenu_ = std::move(show);
    if (gathering)
        return;
    worker_.Run([gather = MenuFactsOf(selection_, &inputs_), this]() -> Worker::Result {
        auto facts = std::make_shared<MenuFacts>(gather());
        return [this, facts] {
            // The menu's own loop may ask for another one.
            const auto show = std::move(showMenu_);
            showMenu_ = {};
            show(MenuOf(selection_, &inputs_, *facts));
        };
    });
}

int Program::Finish(int status) const { return start_.Finish(status); }

}  // namespace klavion::app
