#pragma once

#include "model/ByteArray.h"

#include <cstdint>
#include <vector>

// What the library page changed in its library since the library was last read from or written
// to its file: entries added, entries removed, and entries renamed or recategorised (the old
// 128 bytes and the new), in the order they happened. When another plug-in instance rewrote the
// file meanwhile, the page applies its own changes to what that file now holds (applyTo) rather
// than writing its own view over the other's work.
//
// CLEAR ALL and a replacing import record the removal of every entry the page held at that
// moment, so entries that another instance added meanwhile stay.
class LibraryJournal
{
public:
    void added(const uint8_t* entry);
    void removed(const uint8_t* entry);
    // Records nothing when the bytes did not change.
    void renamed(const uint8_t* before, const uint8_t* after);
    // Every entry of the block added, or removed, in block order.
    void addedAll(const ByteArray& block);
    void removedAll(const ByteArray& block);

    void clear();
    bool isEmpty() const noexcept { return changes.empty(); }
    size_t size() const noexcept { return changes.size(); }

    // Puts the changes of an earlier journal in front of these: a write that took them and did
    // not land gives them back to the changes made meanwhile.
    void prepend(LibraryJournal&& earlier);

    // The library after these changes, made in their order, on another library (whole 128-byte
    // entries): an addition is appended, also when an equal entry is there already (a library may
    // hold repeats, and every one the page holds is kept); a removal removes the first entry equal
    // to the removed one, when there is one; a rename replaces the first entry equal to the old
    // bytes by the new bytes in its place, when there is one. Every other entry stays as and where
    // it is. Near-linear in the sizes, however many entries are equal.
    ByteArray applyTo(const ByteArray& library) const;

private:
    enum class Kind : uint8_t { add, remove, rename };
    struct Change
    {
        Kind kind;
        size_t at; // offset of its entry (a rename: the old bytes, then the new) in `entries`
    };

    void record(Kind kind, const uint8_t* entry, const uint8_t* second = nullptr);
    void recordAll(Kind kind, const ByteArray& block);

    std::vector<Change> changes;
    ByteArray entries;
};
