#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// An open MIDI output with a background thread that sends scheduled blocks at their time.
// Destroying the port ends that thread.
class MidiOutputPort
{
public:
    virtual ~MidiOutputPort() = default;

    // Sends these bytes at once on the caller's thread, exactly as given: they need not form a
    // complete message (long system-exclusive messages go out in raw slices).
    virtual void sendBytesNow(const juce::uint8* data, int size) = 0;

    // Queues every message of the buffer for the background thread, which sends each one at
    // startMilliseconds + samplePosition * 1000 / sampleRate on the millisecond counter. False when
    // the block was refused whole (the queue is full): none of it goes out.
    virtual bool sendBlockOfMessages(const juce::MidiBuffer& buffer, double startMilliseconds, double sampleRate) = 0;

    // Drops every message still waiting in the queue.
    virtual void clearAllPendingMessages() = 0;

    virtual void startBackgroundThread() = 0;

    // Ends the background thread, waiting for it at most five seconds.
    virtual void stopBackgroundThread() = 0;
};
