/*
 * Keeps the settings record in one MemoryBlock behind a CriticalSection, with bounds-checked byte
 * and big-endian 32-bit accessors. setFresh and replaceWith swap in a whole record under the lock,
 * so a reader on another thread sees either the old bytes or the new ones.
 */
#include "device/SettingsBlock.h"

namespace
{
void writeBigEndian(juce::uint8* bytes, juce::int32 value)
{
    // Going through uint32 keeps the two's-complement bits, so -1 writes FF FF FF FF and 1000
    // writes 00 00 03 E8.
    const auto v = (juce::uint32) value;
    bytes[0] = (juce::uint8) (v >> 24);
    bytes[1] = (juce::uint8) (v >> 16);
    bytes[2] = (juce::uint8) (v >> 8);
    bytes[3] = (juce::uint8) v;
}
} // namespace

SettingsBlock::SettingsBlock() : data((size_t) standardSize, true) {}

void SettingsBlock::setFresh()
{
    // Built outside the lock and then moved in, so the lock is held only for the swap.
    juce::MemoryBlock fresh((size_t) standardSize, true);
    auto* bytes = static_cast<juce::uint8*>(fresh.getData());
    bytes[0] = bytes[1] = bytes[2] = 255;
    bytes[3] = 100;
    bytes[keyVelocity] = 100;
    writeBigEndian(bytes + panelZoom, 1000);
    writeBigEndian(bytes + keyboardScale, 1000);

    const juce::ScopedLock sl(lock);
    data = std::move(fresh);
}

int SettingsBlock::getSize() const
{
    const juce::ScopedLock sl(lock);
    return (int) data.getSize();
}

juce::uint8 SettingsBlock::getByte(int offset) const
{
    const juce::ScopedLock sl(lock);
    if (offset < 0 || (size_t) offset >= data.getSize())
        return 0;
    return static_cast<const juce::uint8*>(data.getData())[offset];
}

juce::int8 SettingsBlock::getSignedByte(int offset) const
{
    // A stored 200 reads back here as -56.
    return (juce::int8) getByte(offset);
}

void SettingsBlock::setByte(int offset, int value)
{
    const juce::ScopedLock sl(lock);
    if (offset >= 0 && (size_t) offset < data.getSize())
        static_cast<juce::uint8*>(data.getData())[offset] = (juce::uint8) (value & 0xFF);
}

juce::int32 SettingsBlock::getInt32(int offset) const
{
    const juce::ScopedLock sl(lock);
    // All four bytes must fit: at offset 397 of a 400-byte record this returns 0.
    if (offset < 0 || (size_t) offset + 4 > data.getSize())
        return 0;
    return (juce::int32) juce::ByteOrder::bigEndianInt(static_cast<const juce::uint8*>(data.getData()) + offset);
}

void SettingsBlock::setInt32(int offset, juce::int32 value)
{
    const juce::ScopedLock sl(lock);
    if (offset >= 0 && (size_t) offset + 4 <= data.getSize())
        writeBigEndian(static_cast<juce::uint8*>(data.getData()) + offset, value);
}

juce::MemoryBlock SettingsBlock::toMemoryBlock() const
{
    const juce::ScopedLock sl(lock);
    // Returns a copy taken under the lock, so the caller's bytes do not change with later writes.
    return data;
}

void SettingsBlock::replaceWith(const juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl(lock);
    // JUCE's copy hands an empty block's null data to memcpy.
    if (bytes.isEmpty())
        data.reset();
    else
        data = bytes;
}
