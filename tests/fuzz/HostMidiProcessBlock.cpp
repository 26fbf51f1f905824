// Links: varnex_device
// The host's MIDI track through the instrument's block processing, thru on and the output open:
// any bytes as events at any sample, including system-exclusive messages up to and beyond what a
// juce::MidiBuffer can carry. The events are laid into the host's buffer as a host's buffer holds
// them (time, 16-bit size, bytes), so a message JUCE's own insertion could not add still arrives.
//
// Input: a mode byte (bit 0: latency mode on; bits 1..7: block length), then events:
//   sample (1 byte), kind (1 byte):
//     kind < 0xF0: a channel or system message of 1..3 bytes taken from the input
//     0xF0: a system-exclusive message of a length given by the next 3 bytes (up to 16 MB is
//           clipped to 70,000), filled with the next byte and closed with F7
//     0xF1..0xFF: that many - 0xF0 raw bytes from the input (any data, any length 1..15)

#include "device/VarnexAudioProcessor.h"
#include "support/CountingMidiDevice.h"
#include "support/FuzzProcess.h"

#include <vector>

namespace
{
struct Fixture
{
    Fixture()
    {
        processor.engine.ports->updateDeviceList(false);
        processor.engine.openDevice(false, 0);
        processor.setRateAndBufferSizeDetails(48000.0, 512);
        processor.prepareToPlay(48000.0, 512);
    }

    std::shared_ptr<CountingMidiDevice> device = std::make_shared<CountingMidiDevice>();
    VarnexAudioProcessor processor { device, 0 };
};

// One event as a host's buffer stores it; the size field is 16 bits wide, as in juce::MidiBuffer.
void appendRawEvent(juce::MidiBuffer& buffer, const juce::uint8* bytes, int size, int sample)
{
    const juce::int32 time = sample;
    const auto length = (juce::uint16) size;
    buffer.data.addArray(reinterpret_cast<const juce::uint8*>(&time), (int) sizeof(time));
    buffer.data.addArray(reinterpret_cast<const juce::uint8*>(&length), (int) sizeof(length));
    buffer.data.addArray(bytes, size);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static Fixture fixture;
    auto& processor = fixture.processor;

    FuzzBytes in(data, size);
    const int mode = in.byte();
    processor.engine.latencyMode = (mode & 1) != 0 ? 403 : 0;
    const int numSamples = 1 + (mode >> 1) * 4;

    juce::MidiBuffer track;
    std::vector<juce::uint8> message;
    int events = 0;
    while (! in.empty() && events++ < 64)
    {
        const int sample = in.byte() % numSamples;
        const int kind = in.byte();
        message.clear();

        if (kind < 0xF0)
        {
            const int length = kind < 0x80 ? 1 : (kind >= 0xC0 && kind < 0xE0 ? 2 : 3);
            message.push_back((juce::uint8) kind);
            for (int i = 1; i < length; ++i)
                message.push_back(in.byte());
        }
        else if (kind == 0xF0)
        {
            const int top = in.byte();
            const int requested = top * 65536 + in.word();
            const int length = juce::jlimit(2, 70000, requested);
            const auto fill = (juce::uint8) (in.byte() & 0x7F);
            message.assign((size_t) length, fill);
            message.front() = 0xF0;
            message.back() = 0xF7;
        }
        else
        {
            size_t count = (size_t) (kind - 0xF0);
            const auto* bytes = in.take(count);
            message.assign(bytes, bytes + count);
        }

        // A size the 16-bit field cannot hold is one no host can hand over.
        if (! message.empty() && message.size() <= 0xFFFF)
            appendRawEvent(track, message.data(), (int) message.size(), sample);
    }

    juce::AudioBuffer<float> audio(2, numSamples);
    audio.clear();
    processor.processBlock(audio, track);

    processor.engine.drainEvents();
    processor.engine.drainHostParameters();
    return 0;
}
