/*
 * Records library edits (adds, removes, renames) as a list of changes whose entry bytes live in
 * one contiguous array, and replays them onto a library block. Each change keeps its kind and the
 * offset of its bytes; a rename keeps the before entry directly followed by the after entry.
 * prepend puts an earlier journal in front by shifting this one's offsets. applyTo replays the
 * changes in order and matches entries by content, not by index.
 */
#include "library/LibraryJournal.h"

#include "library/LibraryEntry.h"
#include "model/ProgramConstants.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

void LibraryJournal::record(Kind kind, const uint8_t* entry, const uint8_t* second)
{
    // at is the byte offset of this change's bytes in entries, taken before they are inserted.
    changes.push_back({ kind, entries.size() });
    entries.insert(entries.end(), entry, entry + programSize);
    if (second != nullptr)
        entries.insert(entries.end(), second, second + programSize);
}

void LibraryJournal::added(const uint8_t* entry)
{
    record(Kind::add, entry);
}

void LibraryJournal::removed(const uint8_t* entry)
{
    record(Kind::remove, entry);
}

void LibraryJournal::renamed(const uint8_t* before, const uint8_t* after)
{
    // A rename to identical bytes records nothing.
    if (std::memcmp(before, after, programSize) != 0)
        record(Kind::rename, before, after);
}

void LibraryJournal::recordAll(Kind kind, const ByteArray& block)
{
    const int n = entryCount(block);
    changes.reserve(changes.size() + (size_t) n);
    entries.reserve(entries.size() + (size_t) n * programSize);
    for (int i = 0; i < n; ++i)
        record(kind, block.data() + (size_t) i * programSize);
}

void LibraryJournal::addedAll(const ByteArray& block)
{
    recordAll(Kind::add, block);
}

void LibraryJournal::removedAll(const ByteArray& block)
{
    recordAll(Kind::remove, block);
}

void LibraryJournal::clear()
{
    changes.clear();
    entries.clear();
}

void LibraryJournal::prepend(LibraryJournal&& earlier)
{
    if (earlier.isEmpty())
        return;
    // This journal's offsets move up by the earlier journal's byte count: with 256 earlier bytes,
    // a change at 128 moves to 384.
    const size_t shift = earlier.entries.size();
    for (auto& change : changes)
        change.at += shift;
    earlier.changes.insert(earlier.changes.end(), changes.begin(), changes.end());
    earlier.entries.insert(earlier.entries.end(), entries.begin(), entries.end());
    // The result holds the earlier changes followed by this journal's, the order applyTo replays
    // them in.
    changes = std::move(earlier.changes);
    entries = std::move(earlier.entries);
    earlier.clear();
}

ByteArray LibraryJournal::applyTo(const ByteArray& library) const
{
    // The entries as places in order; each place shows bytes of the library or of the journal
    // (both stay put meanwhile). For each content, the places that hold it now as a min-heap, so
    // the first of them is found and taken in logarithmic time however many entries are equal.
    std::vector<const uint8_t*> places;
    std::vector<bool> kept;
    using Heap = std::vector<size_t>;
    // Keys are pointers into library or entries, hashed and compared by content, so equal entries
    // share one heap of places.
    std::unordered_map<const uint8_t*, Heap, EntryHash, EntryEqual> placesOf;
    // std::greater turns the heaps into min-heaps, with the lowest place on top.
    const auto later = std::greater<size_t>();

    const auto hold = [&](const uint8_t* content, size_t place) {
        auto& heap = placesOf[content];
        heap.push_back(place);
        std::push_heap(heap.begin(), heap.end(), later);
    };
    const auto addPlace = [&](const uint8_t* entry) {
        // Places are added in increasing order: still a heap without sifting.
        placesOf[entry].push_back(places.size());
        places.push_back(entry);
        kept.push_back(true);
    };
    // The first place that holds the entry, taken off the entry's heap; none: places.size().
    const auto takeFirst = [&](const uint8_t* entry) {
        const auto found = placesOf.find(entry);
        if (found == placesOf.end() || found->second.empty())
            return places.size();
        auto& heap = found->second;
        std::pop_heap(heap.begin(), heap.end(), later);
        const size_t place = heap.back();
        heap.pop_back();
        return place;
    };

    const int n = entryCount(library);
    places.reserve((size_t) n + changes.size());
    placesOf.reserve((size_t) n + changes.size());
    for (int i = 0; i < n; ++i)
        addPlace(library.data() + (size_t) i * programSize);

    for (const auto& change : changes)
    {
        const uint8_t* entry = entries.data() + change.at;
        switch (change.kind)
        {
            case Kind::add:
                addPlace(entry);
                break;
            case Kind::remove:
            {
                // A remove drops the first place that holds equal content; a remove whose content
                // is not present changes nothing.
                const size_t place = takeFirst(entry);
                if (place < places.size())
                    kept[place] = false;
                break;
            }
            case Kind::rename:
            {
                // A rename puts the after bytes at the first place holding the before content, so
                // the entry keeps its position; hold files that place under the after content with
                // a sift, because it may be lower than places already there.
                const size_t place = takeFirst(entry);
                if (place == places.size())
                    break;
                const uint8_t* renamedTo = entry + programSize;
                places[place] = renamedTo;
                hold(renamedTo, place);
                break;
            }
        }
    }

    ByteArray result;
    result.reserve(places.size() * programSize);
    for (size_t place = 0; place < places.size(); ++place)
        if (kept[place])
            result.insert(result.end(), places[place], places[place] + programSize);
    return result;
}
