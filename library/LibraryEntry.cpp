/*
 * Reads and grows blocks of fixed-size library entries. It counts whole entries, cuts one program
 * out of group data, and finds byte-identical entries by running a cheap filter before the full
 * comparison. It appends only entries the block does not hold yet, and drops duplicates with a
 * hash set keyed by content. contentHash feeds EntryHash, and together with EntryEqual it lets
 * hash containers treat a pointer to 128 bytes as those bytes, so the bytes must stay where they
 * are while a container holds the pointer.
 */
#include "library/LibraryEntry.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

int entryCount(const ByteArray& block) noexcept
{
    // Integer division drops a partial tail: a 300-byte block counts 2 entries, and its last 44
    // bytes are ignored.
    return (int) (block.size() / (size_t) programSize);
}

LibraryEntry programAt(const ByteArray& groupData, int index) noexcept
{
    LibraryEntry program {};
    // A negative index reads program 0. The loop stops at the data's end, so missing bytes stay
    // zero: with 200 bytes of data, index 1 gives bytes 128..199 followed by 56 zeros.
    const size_t start = (size_t) std::max(0, index) * programSize;
    for (size_t b = 0; b < program.size() && start + b < groupData.size(); ++b)
        program[b] = groupData[start + b];
    return program;
}

uint8_t entryCategory(const ByteArray& block, int entryIndex) noexcept
{
    if (entryIndex < 0 || entryIndex >= entryCount(block))
        return 0;
    return block[(size_t) entryIndex * programSize + categoryOffset];
}

bool sameEntryName(const uint8_t* blockData, int entryIndex, const uint8_t* entry) noexcept
{
    // The index is not checked here, so the caller keeps it inside the block, as findEntry does;
    // nameLength + 1 bytes are compared.
    return std::memcmp(blockData + (size_t) entryIndex * programSize + nameOffset, entry + nameOffset, nameLength + 1) == 0;
}

int findEntry(const ByteArray& block, const uint8_t* entry) noexcept
{
    const int n = entryCount(block);
    const uint8_t* data = block.data();

    for (int i = 0; i < n; ++i)
    {
        const uint8_t* candidate = data + (size_t) i * programSize;
        // Category, first name byte and fourth name byte reject most non-matching candidates
        // before either memcmp runs.
        if (candidate[categoryOffset] != entry[categoryOffset] || candidate[nameOffset] != entry[nameOffset]
            || candidate[nameOffset + 3] != entry[nameOffset + 3] || ! sameEntryName(data, i, entry))
            continue;
        // The filter looks only at the category and the name, so the whole 128 bytes still decide
        // the match.
        if (std::memcmp(candidate, entry, programSize) == 0)
            return i;
    }
    return -1;
}

bool containsEntry(const ByteArray& block, const uint8_t* entry) noexcept
{
    return findEntry(block, entry) >= 0;
}

bool appendEntryIfNew(ByteArray& block, const uint8_t* entry, int length)
{
    // The length and null checks come before any read of entry; a duplicate returns false and
    // leaves the block unchanged.
    if (length != programSize || entry == nullptr || containsEntry(block, entry))
        return false;

    // Whole entries only: a block that somehow holds a partial entry loses that tail first.
    block.resize((size_t) entryCount(block) * programSize);
    block.insert(block.end(), entry, entry + programSize);
    return true;
}

ByteArray distinctEntries(const uint8_t* records, size_t count)
{
    ByteArray distinct;
    if (records == nullptr || count == 0)
        return distinct;

    std::unordered_set<const uint8_t*, EntryHash, EntryEqual> seen;
    seen.reserve(count);
    distinct.reserve(count * programSize);
    for (size_t k = 0; k < count; ++k)
    {
        const uint8_t* record = records + k * programSize;
        // The set stores pointers into records and compares their content, so insert reports false
        // for a repeat and only the first occurrence is copied.
        if (seen.insert(record).second)
            distinct.insert(distinct.end(), record, record + programSize);
    }
    return distinct;
}

uint64_t contentHash(const uint8_t* data, size_t size) noexcept
{
    constexpr uint64_t prime = 0x100000001b3ull;
    // Seeding with the size gives inputs of different lengths different starting states.
    uint64_t hash = 0xcbf29ce484222325ull ^ (uint64_t) size;
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
    {
        uint64_t word;
        // memcpy reads an unaligned word in the platform's byte order, so the same bytes can hash
        // differently on platforms of opposite endianness.
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * prime;
    }
    // The remaining 0..7 bytes are folded in one at a time.
    for (; i < size; ++i)
        hash = (hash ^ data[i]) * prime;

    // A word's high bits reach only the hash's high bits: mix them down (MurmurHash3's finaliser).
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return hash;
}

bool EntryEqual::operator()(const uint8_t* a, const uint8_t* b) const noexcept
{
    return std::memcmp(a, b, programSize) == 0;
}

juce::String entryNameText(const ByteArray& block, int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= entryCount(block))
        return {};

    juce::String text;
    text.preallocateBytes(nameLength + 1);
    const uint8_t* name = block.data() + (size_t) entryIndex * programSize + nameOffset;
    for (int i = 0; i < nameLength; ++i)
    {
        const uint8_t b = name[i];
        // Every byte yields one character, so the text always has nameLength characters.
        text += (b >= 0x20 && b <= 0x7F) ? (juce::juce_wchar) b : (juce::juce_wchar) 'A';
    }
    return text;
}

juce::String entryCategoryText(uint8_t category)
{
    return categoryText(category);
}
