/*
 * Runs the processor on three threads at once: a spawned audio thread feeding 256-sample blocks
 * with a note, a program change and a controller event, a spawned automation thread setting
 * parameters, and the test's own thread acting as the message thread with program selection, state
 * save and restore, panel reports and event draining. The shared atomic `stop` ends both worker
 * loops once the main thread finishes its 300 rounds. Both workers are joined before any
 * expectation, so the final checks read no data another thread is still writing. They check that
 * blocks ran and that the program and group buffers kept their sizes.
 */
#include "ProcessorTestSupport.h"

#include "support/MessagePump.h"

#include <atomic>
#include <thread>

namespace
{
using ProcessorThreads = ProcessorTest;
} // namespace

// The host's audio thread processes blocks while its automation thread moves parameters and the
// message thread selects programs, saves and restores state and reports values from the panel.
// Run under ThreadSanitizer this shows the processor's shared data is guarded.
TEST_F(ProcessorThreads, AudioAutomationAndMessageThreadsTogether)
{
    // All setup happens before any thread starts, so these writes race with nothing.
    connect();
    engine().clockOn = true;
    prepare(48000.0, 256);
    playHead.playAt(0.0);

    // Captured once here; every round of the main loop restores this same block rather than the
    // state it has just read.
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);

    // Both flags are atomic because the worker loops read `stop` while the main thread sets it,
    // and the main thread reads `blocks` after the audio thread has counted it.
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio([&]
    {
        // The buffers are made once per thread and cleared each round, so each block carries
        // exactly the three events added below.
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        for (int k = 0; ! stop; ++k)
        {
            buffer.clear();
            midi.clear();
            // The offsets 0, 100 and 120 all lie inside the 256-sample block; program numbers run
            // 0..39 and controller 32 values run 0..9.
            midi.addEvent(juce::MidiMessage::noteOn(1, 60, (juce::uint8) 90), 0);
            midi.addEvent(juce::MidiMessage::programChange(1, k % 40), 100);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 32, k % 10), 120);
            processor->processBlock(buffer, midi);
            ++blocks;
        }
    });

    std::thread automation([&]
    {
        for (int k = 0; ! stop; ++k)
        {
            // The three calls cover indices 1..58, 59..316 and 0, so all 317 indices get touched;
            // index 0's value k % 400 / 399 reaches exactly 1.0 when k % 400 is 399.
            processor->setParameter(1 + k % 58, (float) (k % 100) / 100.0f);
            processor->setParameter(59 + k % 258, (float) (k % 7) / 7.0f);
            processor->setParameter(0, (float) (k % 400) / 399.0f);
        }
    });

    // A fixed 300 rounds bounds the test's length; the workers keep running until `stop` is set
    // after the last round.
    for (int k = 0; k < 300; ++k)
    {
        processor->setCurrentProgram(k % 40);
        processor->reportParameterToHost(17, k % 100);
        // Indices run 159..286 and values 0..127 as k grows.
        processor->reportParameterToHost(159 + k % 128, k % 128);
        juce::MemoryBlock state;
        processor->getStateInformation(state);
        processor->setStateInformation(saved.getData(), (int) saved.getSize());
        juce::MemoryBlock program;
        processor->getCurrentProgramStateInformation(program);
        processor->setCurrentProgramStateInformation(program.getData(), (int) program.getSize());
        // k % 317 asks for text of every parameter index the automation thread moves, 0 through
        // 316.
        processor->getParameterText(k % 317);
        processor->getProgramName(k % 40);
        engine().drainEvents();
        // Draining the engine's events and dispatching pending messages is the message thread's
        // share of the work, racing with the two workers.
        MessagePump::dispatchPending();
    }

    // Setting `stop` and joining both threads comes before the expectations so they see settled
    // data.
    stop = true;
    audio.join();
    automation.join();

    EXPECT_GT(blocks.load(), 0);
    // The sizes must still be the fixed program and group sizes after all the concurrent loads,
    // stores and restores.
    EXPECT_EQ(currentProgram().size(), (size_t) programSize);
    EXPECT_EQ(engine().programGroup->data.size(), (size_t) groupDataSize);
}
