#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/exit_sequence.h"
#include "app/program.h"
#include "app/startup_sequence.h"
#include "tests/app/fake_inputs.h"
#include "tests/fake_outputs.h"
#include "tests/fake_window.h"
#include "tests/window_thread.h"

namespace klavion::test {
namespace {

// What happened, in order, from the test's thread and the worker's alike.
class Log {
public:
    void Add(std::string line)
    {
        const std::lock_guard lock(mutex_);
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Linux's shape of start and finish, whose outputs' start is held back and
// whose finish has a say in the exit status; each says when it is asked.
class HeldStart final : public app::StartHooks {
public:
    explicit HeldStart(Log& log) : log_(log) {}
    void HoldBackStart(std::chrono::milliseconds) const override { log_.Add("hold back"); }
    void ReleaseStart() const override { log_.Add("release"); }
    // Any answer the program must pass on rather than its own.
    int Finish(int status) const override
    {
        log_.Add("finish");
        return status + FinishAdds;
    }
    static constexpr int FinishAdds = 100;

private:
    Log& log_;
};

// A main window as the program runs it: it loads and exits as the
// front-ends' windows do (the shared sequences over the program's engine and
// settings), draws its first frame when the test says, and its loop runs
// what the test gives it, then the close box's exit.
class StandInWindow final : public app::ProgramWindow {
    // First: the window's thread below wakes for the program's worker.
    app::Program& program_;
    Log& log_;
    std::function<void()> drawn_;

public:
    StandInWindow(app::Program& program, Log& log) : program_(program), log_(log) {}

    void Load() override
    {
        log_.Add("load");
        app::RunStartup(host, program_.settings(), program_.engine());
    }
    void Show(std::function<void()> drawn) override
    {
        log_.Add("show");
        drawn_ = std::move(drawn);
    }
    int Loop() override
    {
        log_.Add("loop");
        if (whileShown)
            whileShown();
        app::RunExit(host, program_.settings(), program_.engine().port);
        return host.ends == 1 ? LoopStatus : -1;
    }

    void DrawFirstFrame()
    {
        log_.Add("first frame");
        ASSERT_TRUE(drawn_) << "the window was not shown, or drew its first frame twice";
        std::exchange(drawn_, {})();
    }
    // Until no switch or open is under way: each one's result is delivered,
    // as the window's thread does when the worker wakes it.
    void Settle()
    {
        while (program_.selection().Switching() || program_.inputs().Opening())
            ASSERT_TRUE(thread.DeliverNext()) << "an open under way never finished";
    }

    static constexpr int LoopStatus = 3;
    FakeWindow host;
    std::function<void()> whileShown;
    WindowThread thread{program_.worker()};
};

// The program over stand-in tables as a front-end's main() makes it, with
// every open saying when it happens.
struct Made {
    Made()
    {
        World().duringOpen = [this] { log.Add("output opens"); };
        InputWorld().duringOpen = [this] { log.Add("input opens"); };
    }
    ~Made()
    {
        World().duringOpen = {};
        InputWorld().duringOpen = {};
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;

    Log log;
    SeveralOutputs outputs;
    HeldStart start{log};
    FakeInputs inputs;
    MemoryStore store;
    app::Program program{store, {outputs, inputs, start}, {{{"jack", "--output"}, {}, {}}, {}}};
    StandInWindow window{program, log};
};

// What the window says first (the banner's tip, the menu's first line):
// why nothing sounds, else why nothing comes in.
struct SequenceCase {
    const char* name;
    bool outputOpens;
    const char* inputRefuses;  // why the input cannot open; "": it opens
    std::vector<std::string> expected;
    std::string status;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class ProgramSequenceTest : public ::testing::TestWithParam<SequenceCase> {};

// The output opens as the window loads, before it shows; an output held back
// starts and the input opens only once the first frame is drawn; the exit
// closes the output and saves the position; what main() returns is what the
// finish makes of the loop's status.
TEST_P(ProgramSequenceTest, RunsFromStartToFinishInItsOrder)
{
    const SequenceCase& c = GetParam();
    Made m;
    World().record.failOpen = !c.outputOpens;
    InputWorld().refuse = c.inputRefuses;
    testing::internal::CaptureStderr();  // what an output or input that fails says
    m.window.whileShown = [&] {
        EXPECT_EQ(m.program.engine().port.IsOpen(), c.outputOpens) << "the output opened after the load";
        // Asked of the input selection itself: the open, on the worker's
        // thread, may not have begun yet.
        EXPECT_FALSE(m.program.inputs().Opening()) << "the input began to open before the first frame";
        m.window.DrawFirstFrame();
        EXPECT_TRUE(m.program.inputs().Opening()) << "the first frame did not open the input";
        m.window.Settle();
        EXPECT_EQ(m.program.StatusLine(), c.status);
        EXPECT_EQ(m.program.Menu().statusLine, c.status);
        m.window.host.top = 1350;
        m.window.host.left = -300;
    };
    const int status = m.program.Run(m.window);
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(m.log.Lines(), c.expected);
    EXPECT_EQ(status, StandInWindow::LoopStatus + HeldStart::FinishAdds);
    EXPECT_EQ(World().record.closes, c.outputOpens ? 1 : 0) << "the exit left the output open";
    EXPECT_EQ(m.window.host.ends, 1);
    EXPECT_EQ(m.store.At(app::TopKey), "1350");
    EXPECT_EQ(m.store.At(app::LeftKey), "-300");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramSequenceTest,
    ::testing::Values(
        SequenceCase{"all_opens", true, "",
                     {"hold back", "load", "output opens", "show", "loop", "first frame", "release", "input opens",
                      "finish"},
                     ""},
        SequenceCase{"the_input_cannot_open", true, "no JACK server is running for MIDI input",
                     {"hold back", "load", "output opens", "show", "loop", "first frame", "release", "input opens",
                      "finish"},
                     "No MIDI input: no JACK server is running for MIDI input"},
        // An input nobody named follows an output that could not open: it is
        // not tried, and the output's trouble is said first.
        SequenceCase{"the_output_cannot_open", false, "",
                     {"hold back", "load", "output opens", "show", "loop", "first frame", "release", "finish"},
                     "No sound: the fake refuses"}),
    [](const auto& info) { return std::string(info.param.name); });

// The rule is the program's, not the menu's: an output chosen any way makes
// an input nobody named follow it; a named one stays.
TEST(Program, AnInputNobodyNamedFollowsTheOutputHoweverItIsChosen)
{
    struct Case {
        app::InputRequest given;
        std::vector<std::string> opened;
    } cases[] = {
        {{}, {"jack:", "alsa:"}},                       // the synthesizer's input, the sequencer being there
        {{{"jack", "--input"}, {}}, {"jack:"}},          // named: it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.input.value.empty() ? "nobody named it" : "named");
        Log log;
        SeveralOutputs outputs;
        HeldStart start{log};
        FakeInputs inputs;
        MemoryStore store;
        app::Program program{store, {outputs, inputs, start}, {{{"jack", "--output"}, {}, {}}, c.given}};
        StandInWindow window{program, log};
        window.whileShown = [&] {
            window.DrawFirstFrame();
            window.Settle();
            ASSERT_TRUE(program.selection().ChooseOutput("synth"));
            window.Settle();
        };
        program.Run(window);
        EXPECT_EQ(InputWorld().opened, c.opened);
    }
}

}  // namespace
}  // namespace klavion::test
