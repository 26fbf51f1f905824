#pragma once

#include "model/ByteArray.h"
#include "model/ProgramConstants.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// One entry of the program library: the 128 unpacked program bytes in their usual order. The
// library reads three things inside it: the name (bytes 65..80), the category (byte 93) and, to
// find duplicates, all 128 bytes.
using LibraryEntry = std::array<uint8_t, programSize>;

// A block of entries is a byte array holding whole entries back to back (entry i at bytes
// 128 i .. 128 i + 127); the functions below read and grow such blocks.

// How many whole entries the block holds.
int entryCount(const ByteArray& block) noexcept;

// Program i of a group's byte data (bytes 128 i .. 128 i + 127), each byte beyond the data as 0.
LibraryEntry programAt(const ByteArray& groupData, int index) noexcept;

// Byte 93 of entry i.
uint8_t entryCategory(const ByteArray& block, int entryIndex) noexcept;

// The index of the first entry of the block equal to the given 128 bytes in every byte, or -1.
// Cheap bytes that usually differ (the category, the name) are compared first.
int findEntry(const ByteArray& block, const uint8_t* entry) noexcept;

// Whether the block holds an entry equal to the given 128 bytes in every byte.
bool containsEntry(const ByteArray& block, const uint8_t* entry) noexcept;

// Appends the entry at the end of the block unless the block already holds a byte-identical
// one; a length other than 128 appends nothing. Returns true when it appended.
bool appendEntryIfNew(ByteArray& block, const uint8_t* entry, int length);

// The count 128-byte records from `records` on, each once: the first occurrence of every entry,
// in record order. Takes time in proportion to the count (a hash set of the entries), so an
// import of a hundred thousand records stays quick.
ByteArray distinctEntries(const uint8_t* records, size_t count);

// A 64-bit hash of the bytes (FNV-1a over 8-byte words, then MurmurHash3's finaliser): the key of
// the entry sets here, which compare the entries themselves as well. Equal hashes never mean
// equal bytes: any one changed word always changes it, but two changes in the high bytes of
// words (the 2nd and 10th characters of names in a library file) cancel out about once in 255.
uint64_t contentHash(const uint8_t* data, size_t size) noexcept;

// Hashing and comparing entries (pointers to 128 bytes) by their content, for hash containers.
struct EntryHash
{
    size_t operator()(const uint8_t* entry) const noexcept { return (size_t) contentHash(entry, programSize); }
};
struct EntryEqual
{
    bool operator()(const uint8_t* a, const uint8_t* b) const noexcept;
};

// Whether bytes 65..81 (the name and the byte after it) of entry i of the block equal those of
// the given entry.
bool sameEntryName(const uint8_t* blockData, int entryIndex, const uint8_t* entry) noexcept;

// The 16 name characters of entry i: each byte 0x20..0x7F as its character, every other byte
// as "A". An entry outside the block gives an empty text.
juce::String entryNameText(const ByteArray& block, int entryIndex);

// The category's name for byte 93: categoryNames for 0..19, "*/*" for any other value.
juce::String entryCategoryText(uint8_t category);
