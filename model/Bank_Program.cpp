/*
 * Keeps a group of fixed-size programs in one flat byte array, slot s starting at s * programSize,
 * plus a separate current program. The slot count always follows from the array's size, so slot
 * methods check their index against it. Group loaders replace the whole array from the factory
 * data, a bank-data file or joined program dumps.
 */
#include "model/Bank_Program.h"

#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"
#include "model/ProgramName.h"

#include <algorithm>

Bank_Program::Bank_Program(const juce::String& groupName)
    : name(groupName)
{
}

Bank_Program::~Bank_Program() = default;

int Bank_Program::numPrograms() const noexcept
{
    // Integer division drops a trailing partial slot: 5,200 bytes give 40 programs.
    return static_cast<int>(data.size() / static_cast<size_t>(programSize));
}

bool Bank_Program::isExistingSlot(int slot) const noexcept
{
    return slot >= 0 && slot < numPrograms();
}

void Bank_Program::initGroup(bool fromFactory)
{
    if (fromFactory)
    {
        loadFactoryGroup(0);
    }
    else
    {
        data.clear();
        data.reserve(static_cast<size_t>(groupDataSize));

        for (int slot = 0; slot < programsPerGroup; ++slot)
            data.insert(data.end(), defaultProgram.begin(), defaultProgram.end());
    }

    currentProgram.assign(defaultProgram.begin(), defaultProgram.end());
}

void Bank_Program::loadFactoryGroup(int k)
{
    // A negative k passes this test and is rejected in assignGroup instead.
    if (k < factoryGroupCount)
        assignGroup(factoryGroupData.data(), factoryGroupData.size(), k);
}

void Bank_Program::setCurrentFromBlock(const ByteArray& bytes)
{
    // Always writes programSize bytes, so a short block still fills the current program
    // completely, padded with 0.
    for (int i = 0; i < programSize; ++i)
        writeByte(currentProgram, i, static_cast<size_t>(i) < bytes.size() ? bytes[static_cast<size_t>(i)] : 0);
}

juce::String Bank_Program::slotName(int slot) const
{
    if (slot < 0 || slot > numPrograms())
        return {};

    auto text = readNameBytes(data, slot * programSize);

    // Blanks, tabs and line ends; a program name has no other white space worth removing.
    while (text.endsWithChar(' ') || text.endsWithChar('\t') || text.endsWithChar('\n') || text.endsWithChar('\r'))
        text = text.dropLastCharacters(1);

    return text;
}

void Bank_Program::setSlotName(int slot, const juce::String& text)
{
    // Unlike setSlotFromBlock, renaming or recategorising never appends: the slot must already
    // exist.
    if (isExistingSlot(slot))
        writeProgramName(data, slot * programSize, text);
}

void Bank_Program::setSlotCategory(int slot, uint8_t category)
{
    if (isExistingSlot(slot))
        writeByte(data, slot * programSize + categoryOffset, category);
}

void Bank_Program::setSlotFromBlock(int slot, const ByteArray& bytes)
{
    // Slot N (one past the last program) appends; anything further would leave a gap.
    if (slot < 0 || slot > numPrograms())
        return;

    // Slot 2 starts at byte 256; a 128-byte block there replaces bytes 256 to 383.
    const int base = slot * programSize;

    for (size_t i = 0; i < bytes.size(); ++i)
        writeByte(data, base + static_cast<int>(i), bytes[i]);
}

void Bank_Program::setSlotFromBlock(int slot, const juce::MemoryBlock& block)
{
    setSlotFromBlock(slot, toByteArray(block));
}

juce::String Bank_Program::currentName() const
{
    return readNameBytes(currentProgram, 0);
}

ByteArray Bank_Program::copyCurrentIntoSlot(int slot)
{
    // The copy is always exactly programSize bytes: a 100-byte current program leaves bytes 100 to
    // 127 at 0, and a longer one is cut.
    ByteArray copy(static_cast<size_t>(programSize), 0);
    std::copy_n(currentProgram.begin(),
                std::min(currentProgram.size(), copy.size()),
                copy.begin());

    if (isExistingSlot(slot))
        setSlotFromBlock(slot, copy);

    return copy;
}

void Bank_Program::loadGroupFromDumps(const ByteArray& dumps, int maxPrograms)
{
    const auto wholeDumps = dumps.size() / static_cast<size_t>(ProgramDump::size);
    // A negative maxPrograms is clamped to 0. With 400 bytes of 159-byte dumps, 2 whole dumps are
    // taken and the last 82 bytes are ignored.
    const auto count = std::min(wholeDumps, static_cast<size_t>(std::max(0, maxPrograms)));

    for (size_t i = 0; i < count; ++i)
    {
        // Each dump goes through a fresh DSI_Program, and its data is written into slot i.
        DSI_Program scratch;
        scratch.loadFromSysex(dumps.data() + i * static_cast<size_t>(ProgramDump::size), ProgramDump::size);
        setSlotFromBlock(static_cast<int>(i), scratch.data);
    }
}

void Bank_Program::loadGroupFromDataBuffer(int k, const ByteArray& contents)
{
    assignGroup(contents.data(), contents.size(), k);
}

// The factory data and the bank-data file share one layout: a 13-byte marker, then the groups.
void Bank_Program::assignGroup(const uint8_t* contents, size_t size, int k)
{
    if (k < 0)
        return;

    // For k = 2 the group spans bytes 10,253 to 15,372; contents shorter than 15,373 bytes leave
    // the data unchanged.
    const auto first = factoryGroupOffset(k);
    const auto last = first + static_cast<size_t>(groupDataSize);

    if (size < last)
        return;

    data.assign(contents + first, contents + last);
}
