/*
 * Checks that a LibraryJournal records one page's additions, removals and renames, then replays
 * them with applyTo onto a library image that another instance may have changed. The table-driven
 * test records each case's changes into a fresh journal and compares the replay on the case's disk
 * image with the expected bytes. The other tests cover a rename that changes no byte, removedAll
 * with clear, and prepend, which merges an earlier journal ahead of a later one.
 */
#include "LibraryTestSupport.h"
#include "library/LibraryJournal.h"

using namespace libtest;

namespace
{
// Entries named by one letter; a primed letter is the same entry renamed.
ByteArray e(char name)
{
    // The NUL terminator is needed because entry measures the name with strlen.
    const char text[] = { name, 0 };
    // Category and seed come from the letter, so 'A' (65) gets category 5 and seed 65 in both its
    // plain and primed forms, and the two differ only in their name bytes.
    return entry(text, name % 20, name);
}
ByteArray renamedOf(char name)
{
    const char text[] = { name, '\'', 0 };
    return entry(text, name % 20, name);
}

// Concatenates the letters' entries in string order, so "ABC" gives three whole entries back to
// back.
ByteArray library(const std::string& names)
{
    ByteArray all;
    for (const char name : names)
    {
        const auto bytes = e(name);
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}
} // namespace

// One page's changes made on top of what another instance left in the file.
TEST(LibraryJournal, ChangesAreMadeOnAnotherLibraryWhereTheyStillApply)
{
    struct Change
    {
        // '+' added, '-' removed, '_' its primed form removed, '~' renamed to its primed form,
        // '>' renamed from its primed form back
        char kind;
        char name;
    };
    struct Case
    {
        const char* what;
        std::string disk;
        std::vector<Change> changes;
        ByteArray expected;
    };
    // Removals and renames match entries by their bytes and take the first match. For example,
    // "DADBD" with two removals of D drops the first two Ds and leaves "ABD". A change to an entry
    // no longer on disk has no effect.
    const Case cases[] = {
        { "nothing changed", "ABC", {}, library("ABC") },
        { "an addition is appended", "ABC", { { '+', 'D' } }, library("ABCD") },
        // The page holds the repeat (an append import makes no duplicate test): so does the file.
        { "an addition already there is added again", "ABC", { { '+', 'B' } }, library("ABCB") },
        { "three equal additions stay three", "AX", { { '+', 'D' }, { '+', 'D' }, { '+', 'D' } }, library("AXDDD") },
        { "of three repeats, two removed: the first two", "DADBD", { { '-', 'D' }, { '-', 'D' } }, library("ABD") },
        { "a renamed repeat, then one removed: the first still unrenamed", "DD", { { '~', 'D' }, { '-', 'D' } },
          joined({ renamedOf('D') }) },
        { "a removal", "ABC", { { '-', 'B' } }, library("AC") },
        { "a removal of an entry gone meanwhile", "AC", { { '-', 'B' } }, library("AC") },
        { "a rename keeps the place", "ABC", { { '~', 'B' } }, joined({ e('A'), renamedOf('B'), e('C') }) },
        { "a rename of an entry gone meanwhile", "AC", { { '~', 'B' } }, library("AC") },
        { "clear: every entry the page had, not what the other added", "AXBYC",
          { { '-', 'A' }, { '-', 'B' }, { '-', 'C' } }, library("XY") },
        { "added, then renamed", "AB", { { '+', 'D' }, { '~', 'D' } }, joined({ e('A'), e('B'), renamedOf('D') }) },
        { "renamed, then removed", "ABC", { { '~', 'B' }, { '_', 'B' } }, library("AC") },
        { "removed, then added again: at the end", "ABC", { { '-', 'A' }, { '+', 'A' } }, library("BCA") },
        { "a repeated entry: the first is removed", "ABA", { { '-', 'A' } }, library("BA") },
        { "a repeated entry: the first is renamed", "ABA", { { '~', 'A' } }, joined({ renamedOf('A'), e('B'), e('A') }) },
        { "renamed back: the first of its kind", "B", { { '~', 'A' }, { '>', 'A' } }, library("B") },
        { "renamed to and fro on the entry itself", "AB", { { '~', 'A' }, { '>', 'A' }, { '-', 'A' } }, library("B") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        LibraryJournal journal;
        for (const auto& change : c.changes)
        {
            const auto plain = e(change.name);
            const auto primed = renamedOf(change.name);
            switch (change.kind)
            {
                case '+': journal.added(plain.data()); break;
                case '-': journal.removed(plain.data()); break;
                case '_': journal.removed(primed.data()); break;
                case '~': journal.renamed(plain.data(), primed.data()); break;
                case '>': journal.renamed(primed.data(), plain.data()); break;
                default: break;
            }
        }
        // A journal counts as empty exactly when no change was recorded in these cases, including
        // one whose changes cancel out.
        EXPECT_EQ(journal.isEmpty(), c.changes.empty());
        EXPECT_EQ(journal.applyTo(library(c.disk)), c.expected);
    }
}

TEST(LibraryJournal, ARenameThatChangesNoByteIsNoChangeAndClearForgetsAll)
{
    LibraryJournal journal;
    const auto a = e('A');
    // A rename to identical bytes records nothing.
    journal.renamed(a.data(), a.data());
    EXPECT_TRUE(journal.isEmpty());

    // One removal is recorded for each entry of the image, so three for "ABC".
    journal.removedAll(library("ABC"));
    EXPECT_EQ(journal.size(), 3u);
    journal.clear();
    EXPECT_TRUE(journal.isEmpty());
    // After clear, replaying leaves any image as it was.
    EXPECT_EQ(journal.applyTo(library("AB")), library("AB"));
}

TEST(LibraryJournal, AnEarlierJournalPutInFrontComesFirst)
{
    LibraryJournal earlier, later;
    earlier.added(e('D').data());
    earlier.renamed(e('A').data(), renamedOf('A').data());
    later.removed(e('D').data());
    later.added(e('E').data());
    // Earlier's changes run first and earlier is left empty, so the total is 2 + 2. On "AB" the
    // replay adds D, renames A, removes D and adds E, which gives A', B, E.
    later.prepend(std::move(earlier));
    EXPECT_TRUE(earlier.isEmpty());
    EXPECT_EQ(later.size(), 4u);
    EXPECT_EQ(later.applyTo(library("AB")), joined({ renamedOf('A'), e('B'), e('E') }));

    LibraryJournal nothingEarlier;
    // Prepending an empty journal adds nothing, so the size stays at 4.
    later.prepend(std::move(nothingEarlier));
    EXPECT_EQ(later.size(), 4u);
}
