#pragma once

#include "model/ByteArray.h"
#include "support/InMemoryMidiDevice.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// The synthesizer at the far end of an InMemoryMidiDevice. It watches every message sent through
// the device's outputs and answers through the device's inputs, from its own thread, as the
// synthesizer's MIDI output and the platform's input thread would: a program request with a
// program dump from its memory, an edit-buffer request with an edit-buffer dump, the globals
// request with a globals dump. Program and edit-buffer dumps sent to it are stored in its memory.
// It can be told to stay silent, to hold its answers until released (late answers) or to answer
// program requests with another group. Thread-safe.
class SynthSimulator
{
public:
    struct Request
    {
        int command; // 0x05 program, 0x06 edit buffer, 0x0E globals
        int group;   // program requests only, else -1
        int slot;

        bool operator==(const Request& other) const
        {
            return command == other.command && group == other.group && slot == other.slot;
        }
    };

    // Memory starts with patternProgram(g, s) in every slot, patternProgram(0, 0) reversed as
    // the edit buffer, and 32 globals bytes naming channel 1.
    explicit SynthSimulator(InMemoryMidiDevice& device);
    ~SynthSimulator();

    // A distinct program for every group and slot: byte 0 the group, byte 1 the slot, the rest a
    // pattern with bytes above 127 (so packing is exercised) and a readable name.
    static ByteArray patternProgram(int group, int slot);

    void setProgram(int group, int slot, const ByteArray& program);
    ByteArray program(int group, int slot) const;
    void setEditBuffer(const ByteArray& program);
    ByteArray editBuffer() const;
    // The data bytes of the globals dump (byte 2 is the MIDI channel).
    void setGlobals(const std::vector<juce::uint8>& data);

    // Requests are recorded but not answered.
    void setSilent(bool silent);
    // Answers are held until releaseHeldAnswers.
    void setHoldAnswers(bool hold);
    void releaseHeldAnswers();
    int heldAnswerCount() const;
    // Program dumps answer with group (requested + offset) & 0x7F; 0 answers correctly.
    void setGroupOffset(int offset);

    // Every request seen, oldest first.
    std::vector<Request> requests() const;
    std::vector<Request> programRequests() const;
    // Program dumps received (from the engine), oldest first, as (group, slot).
    std::vector<std::pair<int, int>> receivedProgramDumps() const;

    // Waits until every answer due has been delivered and handled; false after the time-out.
    bool waitUntilIdle(int timeoutMilliseconds = 10000);

    // Sends a message from the synthesizer now, on the calling thread (for example a dump the
    // user starts on the instrument, or any hand-made message).
    void sendNow(const std::vector<juce::uint8>& message);
    void sendProgramDump(int group, int slot);
    void sendEditBufferDump();
    void sendGlobalsDump();

    // The messages the simulator builds.
    std::vector<juce::uint8> programDump(int group, int slot) const;
    std::vector<juce::uint8> editBufferDump() const;
    std::vector<juce::uint8> globalsDump() const;

private:
    void observe(const InMemoryMidiDevice::Sent& sent);
    void run();
    void deliver(const std::vector<juce::uint8>& message);

    InMemoryMidiDevice& device;

    mutable std::mutex lock;
    std::condition_variable wake;
    std::vector<ByteArray> memory; // 400 programs, group * 40 + slot
    ByteArray edit;
    std::vector<juce::uint8> globals;
    bool silent = false;
    bool hold = false;
    int groupOffset = 0;
    std::vector<Request> seen;
    std::vector<std::pair<int, int>> received;
    std::deque<std::vector<juce::uint8>> due;
    std::vector<std::vector<juce::uint8>> held;
    bool delivering = false;
    bool stopping = false;
    std::thread worker;
};
