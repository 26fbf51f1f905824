#pragma once

#include "model/ByteArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

// A named sequence of programs (128 bytes per slot, slot s at bytes s * 128 .. s * 128 + 127) with
// one current program. The engine's groups hold exactly 40 programs; a temporary group filled from
// a file holds as many as the file did. A plain holder: never shown.
class Bank_Program : public juce::Component
{
public:
    explicit Bank_Program(const juce::String& groupName);
    ~Bank_Program() override;

    // data := factory group 0 (true) or 40 copies of defaultProgram (false); in both cases the
    // current program := defaultProgram.
    void initGroup(bool fromFactory);

    // data := the 5,120 bytes of factory group k (0..4); any other k leaves the data unchanged.
    void loadFactoryGroup(int k);

    // current program := the first 128 bytes of the array, 0 for bytes it does not have.
    void setCurrentFromBlock(const ByteArray& bytes);

    // The slot's name with trailing white space removed; 0 bytes and bytes beyond the data are
    // left out. A slot outside the group gives an empty text.
    juce::String slotName(int slot) const;

    // Writes the name into the slot's name bytes (as DSI_Program::setProgramName does).
    void setSlotName(int slot, const juce::String& text);

    // Byte 93 of the slot := category.
    void setSlotCategory(int slot, uint8_t category);

    // Every byte of the argument goes to slot * 128 onward by the byte-array write rule: 128 bytes
    // replace one slot, 5,120 bytes at slot 0 replace 40 slots, slot N of N programs appends.
    void setSlotFromBlock(int slot, const ByteArray& bytes);
    void setSlotFromBlock(int slot, const juce::MemoryBlock& block);

    // The current program's name bytes as text, not trimmed; empty for an empty current program.
    juce::String currentName() const;

    // Writes the current program (0 for missing bytes) into the slot and returns the 128 bytes
    // written; for a slot outside the group only the copy is returned.
    ByteArray copyCurrentIntoSlot(int slot);

    // Writes the joined 159-byte program dumps into slots 0, 1, 2 ...; a trailing part shorter than
    // a dump is ignored and later slots keep their programs. At most maxPrograms dumps are taken:
    // callers loading into one of the engine's 40-program groups pass 40 so the group keeps its size.
    void loadGroupFromDumps(const ByteArray& dumps, int maxPrograms = std::numeric_limits<int>::max());

    // data := group k of the bank-data file's contents (bytes 13 + 5,120 k onward, 40 programs).
    // Contents too short for group k, or a negative k, leave the data unchanged.
    void loadGroupFromDataBuffer(int k, const ByteArray& contents);

    juce::String name;
    ByteArray data;
    ByteArray currentProgram;

private:
    int numPrograms() const noexcept;
    bool isExistingSlot(int slot) const noexcept;
    void assignGroup(const uint8_t* contents, size_t size, int k);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Program)
};
