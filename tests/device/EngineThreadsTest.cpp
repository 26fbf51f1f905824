// The engine is reached from the message thread, the MIDI input thread, the host's automation
// thread and the audio thread at once. These tests run them together; they pass in any build,
// and the ThreadSanitizer build (VARNEX_SANITIZER=thread) checks that no data is shared unsafely
// and that no sender touches an output the message thread has freed.

#include "DeviceTestSupport.h"
#include "support/MessagePump.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using EngineThreads = SettingsFolderTest;

// A short pause each round so the threads yield often and interleave instead of one running alone.
void breather()
{
    std::this_thread::sleep_for(std::chrono::microseconds(50));
}
} // namespace

TEST_F(EngineThreads, SendersQueuesAndPortChangesRunSideBySide)
{
    const auto outputA = InMemoryMidiDevice::device("Out A", "out-a");
    const auto outputB = InMemoryMidiDevice::device("Out B", "out-b");
    device->setOutputs({ outputA, outputB });
    device->setInputs({ InMemoryMidiDevice::device("In A", "in-a") });

    auto engine = makeEngine();
    engine->ports->updateDeviceList(false);
    engine->openDevice(false, 0);
    engine->ports->sysExChunkFlag = 1;

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

    std::thread automation([&]
    {
        // The comma expression runs breather after every round; stop is checked each round, so the
        // loop ends soon after the message thread sets it.
        for (int i = 0; ! stop; ++i, breather())
        {
            // Sends from the automation thread: NRPNs, control changes and program selections, all
            // through the ports the message thread keeps reopening.
            engine->sendParameterNrpn(i % 100, i % 256, i % 3 == 0 ? 5 : 0, 48000.0);
            engine->ports->sendControlChange(engine->midiChannel, i % 128, i);
            engine->selectProgram(i % 400, true, false);
        }
    });

    std::thread audio([&]
    {
        for (int i = 0; ! stop; ++i, breather())
        {
            engine->sampleRate = i % 2 == 0 ? 48000.0 : 44100.0;
            engine->blockSize = 512;
            engine->rateIndex = i % 6;
            // The audio thread takes the engine lock for the host MIDI queue and its selection, as
            // the MIDI input thread does for its append; the block fields above are written
            // outside it.
            const juce::ScopedLock sl(engine->lock);
            engine->postEvent(EventCode::noteOn(i % 128, 100));
            for (int n = 0; n < engine->hostMidiQueue.size(); ++n)
                (void) engine->hostMidiQueue[n].stamp;
            engine->hostMidiQueue.clear();
            engine->selectProgram(400, true, false);
            (void) engine->rateDelays[(size_t) (i % 7)].load();
        }
    });

    std::thread midiInput([&]
    {
        // A 700-byte SysEx sent every 50th round, to a port the message thread may be closing at
        // that moment.
        const auto sysEx = sysExOfSize(700);
        for (int i = 0; ! stop; ++i, breather())
        {
            {
                const juce::ScopedLock sl(engine->lock);
                const juce::uint8 note[] = { 0x90, (juce::uint8) (i % 128), 64 };
                engine->hostMidiQueue.append(note, 3, juce::Time::getMillisecondCounter());
                engine->groups[i % 10]->setSlotFromBlock(i % 40, ByteArray(128, (juce::uint8) i));
            }
            // Host parameters and progress events are queued outside the lock and drained by the
            // message thread.
            engine->queueHostParameter(i % 417, i);
            engine->postEvent(EventCode::progress(i % 10, i % 40));
            engine->globalParameters[(size_t) (i % 100)] = (juce::uint8) i;
            engine->settings.setByte(SettingsBlock::midiChannel, 1 + i % 16);
            engine->midiChannel = 1 + i % 16;
            engine->currentGroup = i % 10;
            engine->globalsReceived = true;
            if (i % 50 == 0)
                engine->ports->sendSysEx(sysEx.data(), (int) sysEx.size());
        }
    });

    // The message thread reopens, closes and relists the ports, and drains the queues.
    const auto end = juce::Time::getMillisecondCounter() + 600;
    // Runs for about 600 ms; the five steps cycle through opening output 1, closing the selected
    // output, listing only output B, listing both again and opening output 0, so senders meet each
    // state.
    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
    {
        switch (i % 5)
        {
            case 0: engine->openDevice(false, 1); break;
            case 1: engine->ports->closeDevice(false, engine->ports->selectedOutput); break;
            case 2: device->setOutputs({ outputB }); engine->ports->updateDeviceList(false); break;
            case 3: device->setOutputs({ outputA, outputB }); engine->ports->updateDeviceList(false); break;
            default: engine->openDevice(false, 0); break;
        }
        // Draining every round keeps the queues from filling while the senders run.
        engine->drainEvents();
        engine->drainHostParameters();
        (void) engine->settings.getByte(SettingsBlock::midiChannel);
        (void) engine->globalParameters[2].load();
        {
            const juce::ScopedLock sl(engine->lock);
            (void) engine->programGroup->currentProgram[0];
        }
        MessagePump::dispatchPending();
        // Clearing the record of sent messages keeps it from growing for the whole run.
        device->clearSent();
        rounds = i;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // All senders are stopped and joined before the checks and before the engine is destroyed, so
    // none outlives it.
    stop = true;
    automation.join();
    audio.join();
    midiInput.join();

    // More than ten rounds shows the message thread kept running while the senders were busy.
    EXPECT_GT(rounds.load(), 10);
    // However fast events were posted, the queue never holds more than its capacity.
    EXPECT_LE(engine->eventQueue.size(), EventQueue::capacity);
    engine.reset();
    // Destroying the engine closes every output it had open.
    EXPECT_EQ(device->openOutputCount(), 0);
}

// Selections arrive from the message, audio and MIDI input threads at once. Each must load,
// keep and report one program: never the group of one selection with the slot of another.
TEST_F(EngineThreads, SimultaneousSelectionsNeverMixGroupAndSlot)
{
    auto engine = makeEngine();
    // Selections are also reported as host parameters here, which the loop below counts and
    // checks.
    engine->programChangeAutomation = true;
    {
        const juce::ScopedLock sl(engine->lock);
        // Fills four slots with distinct bytes: the two selected places and the two mixed ones,
        // group 0 slot 7 and group 9 slot 5, so loading a mixed pair would show in the current
        // program.
        const std::pair<int, int> places[] = { { 0, 5 }, { 9, 7 }, { 0, 7 }, { 9, 5 } };
        for (size_t i = 0; i < std::size(places); ++i)
            engine->groups[places[i].first]->setSlotFromBlock(places[i].second, ByteArray(128, (juce::uint8) (i + 1)));
    }

    std::atomic<bool> stop { false };
    std::atomic<int> started { 0 };
    // Each thread selects once and counts itself started, then repeats the same selection until
    // stop.
    auto selecting = [&](int index)
    {
        return std::thread([&, index]
        {
            engine->selectProgram(index, false, true);
            ++started;
            while (! stop)
                engine->selectProgram(index, false, true);
        });
    };
    // Index 5 is group 0 slot 5, and 367 = 9 x 40 + 7 is group 9 slot 7.
    std::thread first = selecting(5);     // group 0, slot 5
    std::thread second = selecting(367);  // group 9, slot 7

    // Until both threads have selected once, the engine may still hold its first program.
    while (started < 2)
        std::this_thread::yield();

    int mixedLoads = 0, mixedReports = 0, reports = 0;
    const auto end = juce::Time::getMillisecondCounter() + 300;
    while (juce::Time::getMillisecondCounter() < end)
    {
        {
            // Under the lock, group and slot must name one of the two selections, and the loaded
            // program must equal that slot's contents.
            const juce::ScopedLock sl(engine->lock);
            const int group = engine->currentGroup, slot = engine->currentSlot;
            if (engine->programGroup->currentProgram != slotOf(*engine->groups[group], slot)
                || ! ((group == 0 && slot == 5) || (group == 9 && slot == 7)))
                ++mixedLoads;
        }
        // A reported program number must be 5 or 367; any other value would pair one selection's
        // group with the other's slot.
        for (const auto& pair : engine->drainHostParameters())
        {
            ++reports;
            if (pair.number == ParamTables::programNumberByte && pair.value != 5 && pair.value != 367)
                ++mixedReports;
        }
        engine->drainEvents();
    }

    stop = true;
    first.join();
    second.join();

    // Some reports must have arrived, or no mixed reports would prove nothing.
    EXPECT_GT(reports, 0);
    EXPECT_EQ(mixedLoads, 0);
    EXPECT_EQ(mixedReports, 0);
}
