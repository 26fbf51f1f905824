#pragma once

#include <juce_core/juce_core.h>

// The user's stored settings: a record of 400 bytes (longer when a longer file was read, whose extra
// bytes are carried unchanged), multi-byte values as signed 32-bit big-endian integers. The message
// thread reads and writes it, the MIDI input thread stores the channel a globals dump carries, so
// every access takes the record's own lock. Reads outside the record give 0, writes there do nothing.
class SettingsBlock
{
public:
    static constexpr int standardSize = 400;

    // Byte offsets of the fields.
    static constexpr int thruHostToOut = 4;
    static constexpr int midiChannel = 6;
    static constexpr int clockOn = 7;
    static constexpr int thruInToHost = 10;
    static constexpr int programChangeAutomation = 11;
    static constexpr int editorX = 12;
    static constexpr int editorY = 16;
    static constexpr int editorWidth = 20;
    static constexpr int editorHeight = 24;
    static constexpr int panelZoom = 28;
    static constexpr int synthModel = 32;
    static constexpr int panelWidth = 36;
    static constexpr int panelHeight = 40;
    static constexpr int keyboardX = 44;
    static constexpr int keyboardY = 48;
    static constexpr int keyboardWidth = 52;
    static constexpr int keyboardHeight = 56;
    static constexpr int keyboardScale = 60;
    static constexpr int latencyMarker = 68;
    static constexpr int rateDelays = 172; // six entries, 4 bytes apart
    static constexpr int latencyMode = 196;
    static constexpr int userDelay = 200;
    static constexpr int computerKeysOn = 220;
    static constexpr int keyBaseNote = 221;
    static constexpr int keyVelocity = 222;

    static constexpr int latencyMarkerValue = 333;
    static constexpr int numRateDelays = 6;

    // 400 zero bytes.
    SettingsBlock();

    // A fresh record: 400 bytes of 0 with the lead bytes, the two scales and the velocity set.
    void setFresh();

    int getSize() const;
    juce::uint8 getByte(int offset) const;
    juce::int8 getSignedByte(int offset) const;
    void setByte(int offset, int value); // stores the low 8 bits
    juce::int32 getInt32(int offset) const;
    void setInt32(int offset, juce::int32 value);

    juce::MemoryBlock toMemoryBlock() const;
    void replaceWith(const juce::MemoryBlock& bytes);

private:
    mutable juce::CriticalSection lock;
    juce::MemoryBlock data;

    JUCE_DECLARE_NON_COPYABLE(SettingsBlock)
};
