#pragma once

#include "model/ByteArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One program of the synthesizer (128 parameter bytes) with its name, and the conversions between
// a program and the synthesizer's program and edit-buffer dumps. A plain holder: never shown.
class DSI_Program : public juce::Component
{
public:
    DSI_Program();
    ~DSI_Program() override;

    // Rebuilds the 16-character name from bytes 65..80 (a byte below 0x20 or a missing byte reads
    // as "A"), stores it in name and returns it.
    juce::String programName();

    // Writes the first 16 characters of the text, padded with blanks, into bytes 65..80; code
    // points outside 0x14..0x9F are written as blanks. Stores the padded text in name.
    void setProgramName(const juce::String& text);

    // data := the first min(n, 128) bytes of the array.
    void setProgramData(const ByteArray& bytes);

    // data := the block when it holds exactly 128 bytes; any other block is ignored.
    void setProgramBlock(const juce::MemoryBlock& block);

    // data := the 128 bytes decoded from packed data (normally the 152 bytes of a dump). Only
    // complete 8-byte groups are decoded; program bytes that none reaches are 0.
    void unpackProgramData(const uint8_t* packed, int length);
    void unpackProgramData(const ByteArray& packed);

    // Reads one message, chosen by its length alone: 159 bytes a program dump, 157 an edit-buffer
    // dump, 128 raw program bytes. Header bytes are not examined. Any other length (or no bytes)
    // returns false and leaves data and name as they were; on success the name is rebuilt.
    bool loadFromSysex(const uint8_t* bytes, int length);

    // F0 01 32 03, the packed program, F7: 157 bytes.
    static ByteArray packEditBufferDump(const ByteArray& program);

    // F0 01 32 02, group, slot, the packed program, F7: 159 bytes. Callers pass group 0..9 and
    // slot 0..39; both are written unchanged.
    static ByteArray packProgramDump(int group, int slot, const ByteArray& program);

    juce::String name;
    ByteArray data;

    // How many dumps a program group read collected into data (data then holds them back to back).
    int32_t messageCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DSI_Program)
};
