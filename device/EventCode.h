#pragma once

#include <juce_core/juce_core.h>

// The 32-bit codes of the engine's event queue (MidiCntrState::eventQueue), which the main editor
// drains. From 0x40000000 on the kind is in the top byte (the 0x52 codes in the top twelve bits),
// 0x10000000 codes report a program byte, codes below 0x0FF00000 carry a channel message (kind
// nibble in bits 24..27, data in bits 0..13): the host's track without its channel, or the
// synthesizer's wheels with it (channel less one in bits 20..23).
struct EventCode
{
    static constexpr juce::int32 hostNoteOff = 0x08000000;         // + note
    static constexpr juce::int32 hostNoteOn = 0x09000000;          // + note * 128 + velocity
    static constexpr juce::int32 hostController = 0x0B000000;      // + controller * 128 + value
    static constexpr juce::int32 hostPitchBend = 0x0E000000;       // + 14-bit bend
    static constexpr juce::int32 programByteChanged = 0x10000000;  // + byte * 1024 + value
    static constexpr juce::int32 currentProgramChanged = 0x40000000;
    static constexpr juce::int32 globalsReceived = 0x41000000;
    static constexpr juce::int32 globalsRequested = 0x42000000;
    static constexpr juce::int32 transferEnded = 0x43000000;
    static constexpr juce::int32 transferProgress = 0x44000000;    // + group * 256 + slot
    static constexpr juce::int32 groupContentsChanged = 0x46000000;
    static constexpr juce::int32 midiChannelChanged = 0x48000000;
    static constexpr juce::int32 hostProgramSelected = 0x50000000;
    static constexpr juce::int32 keyVelocityChanged = 0x52100000;
    static constexpr juce::int32 keyOctaveChanged = 0x52200000;
    static constexpr juce::int32 openProgramFinder = 0x52300000;

    static constexpr juce::int32 noteOff(int note) { return hostNoteOff + (note & 0x7F); }
    static constexpr juce::int32 noteOn(int note, int velocity) { return hostNoteOn + (note & 0x7F) * 128 + (velocity & 0x7F); }
    static constexpr juce::int32 controller(int number, int value) { return hostController + (number & 0x7F) * 128 + (value & 0x7F); }
    static constexpr juce::int32 pitchBend(int bend) { return hostPitchBend + (bend & 0x3FFF); }
    // A channel message of the synthesizer with its channel: the status byte in bits 20..27 (kind
    // in 24..27, channel less one in 20..23), the data in bits 0..13 (pitch bend: the 14-bit
    // value; controller: number * 128 + value). The control edition's wheels arrive this way.
    static constexpr juce::int32 channelMessage(int status, int data) { return (status & 0xFF) * 0x100000 + (data & 0x3FFF); }
    static constexpr juce::int32 programByte(int byte, int value) { return programByteChanged + (byte & 0x7FF) * 1024 + (value & 0x3FF); }
    static constexpr juce::int32 progress(int group, int slot) { return transferProgress + (group & 0xFF) * 256 + (slot & 0xFF); }

    // The kind of a code: its top byte, the top twelve bits for the 0x52 codes.
    static constexpr juce::int32 kindOf(juce::int32 code)
    {
        return (code & 0x7F000000) == 0x52000000 ? (code & 0x7FF00000) : (code & 0x7F000000);
    }
};
