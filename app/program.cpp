#include "app/program.h"

#include <chrono>
#include <memory>

#include "app/sudden_exit.h"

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
    // An input nobody named follows the output once it is in use; a named
    // one stays.
    selection_.SetOutputChosen([this] { inputs_.FollowOutput(); });
    engine_.port.SetInputThrough(&through_);
    start_.HoldBackStart(FirstFrameWait);
}

int Program::Run(ProgramWindow& window)
{
    window.Load();
    window.Show([this] {
        FirstFrameDrawn();
        OpenInput();
    });
    // A library may end the process with exit() from inside the loop (Qt's
    // X11 plugin does when the connection to the display breaks): the exit
    // sequence never runs, and the guard closes the output from the exit
    // handlers, so that an external synthesizer is not left sounding a held
    // note. Made once the port has opened, so that its handler runs before
    // the static objects made until now are destroyed; gone on a normal
    // return, while the port is still there.
    const SuddenExitGuard suddenExit(engine_.port);
    return Finish(window.Loop());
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
