// The suites' MIDI garbage: COUNT random events from SEED on standard
// output, one a line in hex bytes as klavion-test-midi-send reads them
// ("90 3c 64"). Among whole channel messages: channel messages cut short or
// run on, stray data bytes, system exclusive, system common and real-time
// bytes alone and in the middle of channel messages, and data bytes of 0x80
// and above. The whole channel messages among them (a status 0x80..0xEF,
// exactly the data bytes its kind takes, each below 0x80) also go to
// WHOLE-FILE, in the same order, one a line. The same seed makes the same
// events everywhere: the engine's numbers are fixed by the standard, and no
// library distribution stands between them and the bytes.
//
//   klavion-test-midi-garbage SEED COUNT WHOLE-FILE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::mt19937 numbers;

// 0 .. n - 1.
unsigned Below(unsigned n) { return static_cast<unsigned>(numbers() % n); }
std::uint8_t Data() { return static_cast<std::uint8_t>(Below(0x80)); }
std::uint8_t HighByte() { return static_cast<std::uint8_t>(0x80 + Below(0x80)); }
std::uint8_t ChannelStatus() { return static_cast<std::uint8_t>(0x80 + Below(0x70)); }
// Program change and channel pressure take one data byte, the others two.
std::size_t DataBytesOf(std::uint8_t status)
{
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

constexpr std::uint8_t RealTime[] = {0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
constexpr std::uint8_t SystemCommon[] = {0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7};
std::uint8_t AnyRealTime() { return RealTime[Below(sizeof RealTime)]; }

Bytes Whole()
{
    Bytes bytes{ChannelStatus()};
    for (std::size_t i = DataBytesOf(bytes[0]); i > 0; --i)
        bytes.push_back(Data());
    return bytes;
}

// One event that is no whole channel message.
Bytes Broken()
{
    Bytes bytes = Whole();
    const std::size_t data = bytes.size() - 1;
    switch (Below(8)) {
    case 0:  // a data byte of 0x80 or more: a note that is no note, a status
        bytes[1 + Below(static_cast<unsigned>(data))] = HighByte();
        return bytes;
    case 1:  // cut short
        bytes.resize(1 + Below(static_cast<unsigned>(data)));
        return bytes;
    case 2:  // run on, as running status would
        for (unsigned i = 1 + Below(3); i > 0; --i)
            bytes.push_back(Below(4) == 0 ? HighByte() : Data());
        return bytes;
    case 3:  // stray data bytes
        bytes.clear();
        for (unsigned i = 1 + Below(3); i > 0; --i)
            bytes.push_back(Data());
        return bytes;
    case 4: {  // system exclusive, now and then without its end
        bytes = {0xF0};
        for (unsigned i = Below(9); i > 0; --i)
            bytes.push_back(Data());
        if (Below(4) != 0)
            bytes.push_back(0xF7);
        return bytes;
    }
    case 5:  // a real-time byte alone
        return {AnyRealTime()};
    case 6:  // a real-time or exclusive byte in the middle of a channel message
        bytes.insert(bytes.begin() + 1 + Below(static_cast<unsigned>(data)), Below(2) == 0 ? AnyRealTime() : 0xF0);
        return bytes;
    default: {  // system common, with or without data bytes
        bytes = {SystemCommon[Below(sizeof SystemCommon)]};
        for (unsigned i = Below(3); i > 0; --i)
            bytes.push_back(Data());
        return bytes;
    }
    }
}

void Print(std::FILE* to, const Bytes& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::fprintf(to, i == 0 ? "%02x" : " %02x", bytes[i]);
    std::fputc('\n', to);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: klavion-test-midi-garbage SEED COUNT WHOLE-FILE\n");
        return 2;
    }
    numbers.seed(static_cast<std::mt19937::result_type>(std::strtoul(argv[1], nullptr, 10)));
    const long count = std::strtol(argv[2], nullptr, 10);
    std::FILE* whole = std::fopen(argv[3], "w");
    if (whole == nullptr) {
        std::perror(argv[3]);
        return 1;
    }
    for (long i = 0; i < count; ++i) {
        // A third whole, so that keys light and notes go through among the rest.
        if (Below(3) == 0) {
            const Bytes bytes = Whole();
            Print(stdout, bytes);
            Print(whole, bytes);
        } else {
            Print(stdout, Broken());
        }
    }
    return std::fclose(whole) == 0 && std::fflush(stdout) == 0 ? 0 : 1;
}
