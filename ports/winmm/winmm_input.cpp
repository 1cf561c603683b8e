#include "ports/winmm/winmm_input.h"

#include <atomic>
#include <optional>
#include <thread>

#include "core/midi/midi_message.h"
#include "core/midi/spsc_queue.h"
#include "ports/winmm/winmm_devices.h"

namespace klavion::ports {

namespace {

std::string SystemText(MMRESULT result) { return ports::SystemText(result, midiInGetErrorTextW); }
std::optional<UINT> DeviceNamed(const std::string& name)
{
    return ports::DeviceNamed(name, midiInGetNumDevs, midiInGetDevCapsW);
}

// Threads: the system's callback thread only queues what comes in and wakes
// the input's thread, for Windows allows almost no call inside the
// callback; the input's thread hands it to the pass-through; the window's
// thread opens and closes.
class WinmmInput final : public midi::MidiInput {
public:
    explicit WinmmInput(midi::InputThrough& through)
        : through_(through), arrived_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
    }
    WinmmInput(const WinmmInput&) = delete;
    WinmmInput& operator=(const WinmmInput&) = delete;

    // Once the device has closed, nothing more is called back: the thread
    // takes what is left and ends, and what came in and sounds is ended.
    ~WinmmInput() override
    {
        if (handle_ != nullptr) {
            midiInStop(handle_);
            midiInReset(handle_);
            midiInClose(handle_);
        }
        if (thread_.joinable()) {
            closing_.store(true, std::memory_order_release);
            SetEvent(arrived_);
            thread_.join();
        }
        CloseHandle(arrived_);
        through_.EndSounding();
    }

    // The window's thread; the system's error when the device refuses.
    MMRESULT Open(UINT id)
    {
        if (arrived_ == nullptr)
            return MMSYSERR_NOMEM;
        const MMRESULT opened = midiInOpen(&handle_, id, reinterpret_cast<DWORD_PTR>(&Arrived),
                                           reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
        if (opened != MMSYSERR_NOERROR) {
            handle_ = nullptr;
            return opened;
        }
        thread_ = std::thread([this] { Run(); });
        return midiInStart(handle_);
    }

private:
    // The system's callback thread. A short message comes packed as
    // midiOutShortMsg takes it: status, then data bytes, from the lowest;
    // only a whole channel message goes on.
    static void CALLBACK Arrived(HMIDIIN, UINT message, DWORD_PTR instance, DWORD_PTR packed, DWORD_PTR)
    {
        if (message != MIM_DATA)
            return;
        const auto whole = midi::UnpackShortMessage(static_cast<std::uint32_t>(packed));
        if (!whole)
            return;
        auto* input = reinterpret_cast<WinmmInput*>(instance);
        const midi::InputMessage arrived{whole->status, whole->data1, whole->data2};
        if (!input->received_.TryPush(arrived))
            input->lost_.store(true, std::memory_order_release);
        SetEvent(input->arrived_);
    }

    // The input's thread.
    void Run()
    {
        for (;;) {
            WaitForSingleObject(arrived_, INFINITE);
            const bool closing = closing_.load(std::memory_order_acquire);
            while (const auto message = received_.TryPop())
                through_.Receive(*message);
            // Some did not fit while this thread was held up: what sounds
            // from the input ends rather than sound for good.
            if (lost_.exchange(false, std::memory_order_acq_rel))
                through_.EndSounding();
            if (closing)
                return;
        }
    }

    midi::InputThrough& through_;
    HANDLE arrived_;  // an auto-reset event: something was queued, or the input closes
    HMIDIIN handle_ = nullptr;
    midi::SpscQueue<midi::InputMessage, 1024> received_;  // from the callback to the input's thread
    std::atomic<bool> lost_{false};
    std::atomic<bool> closing_{false};
    std::thread thread_;
};

}  // namespace

std::unique_ptr<midi::MidiInput> OpenWinmmInput(const std::string& device, midi::InputThrough& through,
                                                std::string* error)
{
    if (device.empty())
        return std::make_unique<midi::MidiInput>();
    const auto id = DeviceNamed(device);
    if (!id) {
        *error = "the MIDI input device \"" + device + "\" is not there; nothing comes in";
        return std::make_unique<midi::MidiInput>();
    }
    auto input = std::make_unique<WinmmInput>(through);
    if (const MMRESULT result = input->Open(*id); result != MMSYSERR_NOERROR) {
        *error = "cannot open the MIDI input device \"" + device + "\": " + SystemText(result);
        return nullptr;
    }
    return input;
}

std::vector<app::Destination> WinmmInputDevices(const std::string& connected)
{
    return DevicesTried(connected, midiInGetNumDevs, midiInGetDevCapsW, midiInOpen, midiInClose,
                        [](MMRESULT result) { return SystemText(result); });
}

}  // namespace klavion::ports
