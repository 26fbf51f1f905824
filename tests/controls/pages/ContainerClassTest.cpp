/*
 * Checks the program finder. It lists every program of the ten groups as its name followed by a
 * four-digit index, sorted by character codes, and narrows the list as letters are typed with Alt
 * held. The arrows move a highlight within the matches, and Right and Return send the bank and
 * program change for the highlight. Escape or a press on the layer asks the owner to close through
 * a change message. The finder reads the groups only between stores that hold the engine lock.
 */
#include "controls/pages/ContainerClass.h"

#include "controls/KeyboardTestSupport.h"
#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <thread>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// Modifier flags passed to key() to build a KeyPress with Alt or Shift held.
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;

std::vector<juce::String> list(const juce::StringArray& strings)
{
    return { strings.begin(), strings.end() };
}

// The ten groups hold programs named "Pad <group> <slot>", except the ones a test names.
class ContainerClassTest : public KeyboardTest
{
protected:
    void SetUp() override
    {
        KeyboardTest::SetUp();
        // Every slot starts named Pad, group, slot with category 2, so only the names a test sets
        // stand out; a program's index is group * 40 + slot.
        for (int g = 0; g < MidiCntrState::numGroups; ++g)
            for (int s = 0; s < programsPerGroup; ++s)
            {
                engine().groups[g]->setSlotName(s, "Pad " + juce::String(g) + " " + juce::String(s));
                engine().groups[g]->setSlotCategory(s, 2);
            }
        name(1, 7, "bright");  // index 47
        name(3, 12, "Bass 1"); // index 132
    }

    void name(int group, int slot, const juce::String& text) { engine().groups[group]->setSlotName(slot, text); }

    ContainerClass& openFinder()
    {
        // Tests name programs before opening, since the entries are read when the finder is built;
        // the recorder counts close requests from here on.
        finder = std::make_unique<ContainerClass>(processor.get());
        finder->setBounds(0, 0, 1000, 600);
        closeRequests = std::make_unique<ChangeRecorder>(*finder);
        return *finder;
    }

    void type(const juce::String& text)
    {
        // Each character goes in as a key with Alt held, the only way the finder takes search
        // text.
        for (auto c : text)
            finder->keyPressed(key((int) c, alt));
    }

    // Runs read on this thread while another thread, as the MIDI input does when it stores a
    // program, holds the engine lock and changes a group with store before it lets go.
    void readDuringAStore(const std::function<void()>& store, const std::function<void()>& read)
    {
        // The spin until locked makes read start while the other thread holds the lock. The store
        // runs at the end of the lock's scope, after the 100 ms sleep, so a read that waits for
        // the lock sees the stored change.
        std::atomic<bool> locked { false };
        std::thread midiInput([&] {
            const juce::ScopedLock sl(engine().lock);
            locked = true;
            juce::Thread::sleep(100);
            store();
        });
        while (!locked)
            std::this_thread::yield();
        read();
        midiInput.join();
    }

    // The text painted in the row that starts at rowY (rows are 34 pixels apart), between the x bounds.
    static juce::String rowText(const RecordingGraphics& recorder, int rowY, float fromX, float toX)
    {
        // Returns the text on the baseline of the first glyph inside the row band and x range, or
        // empty when there is none.
        for (const auto& glyph : recorder.glyphs)
            if (glyph.origin.y > (float) rowY && glyph.origin.y < (float) rowY + 34.0f && glyph.origin.x >= fromX
                && glyph.origin.x < toX)
                return recorder.textOnBaseline(glyph.origin.y, fromX, toX);
        return {};
    }

    int closes()
    {
        // Close requests arrive as messages, so pending ones are dispatched first; the count adds
        // up over the whole test.
        MessagePump::dispatchPending();
        return closeRequests->calls;
    }

    std::unique_ptr<ContainerClass> finder;
    std::unique_ptr<ChangeRecorder> closeRequests;
};
} // namespace

TEST_F(ContainerClassTest, EntriesAreTheNamesWithTheirIndexSortedByCharacterCodes)
{
    name(0, 3, "bass");
    name(0, 5, "Bass");
    name(0, 39, "");
    openFinder();

    ASSERT_EQ(finder->entries.size(), 400);
    EXPECT_TRUE(finder->entries.contains("bright0047"));
    // An empty name gives an entry that is the index alone.
    EXPECT_TRUE(finder->entries.contains("0039")) << "an unnamed program";
    // Digits, then upper case, then lower case.
    EXPECT_EQ(finder->entries[0], "0039");
    // A blank (32) sorts before '0' (48), so Bass 10132 precedes Bass0005, and Pad 0 100010
    // precedes Pad 0 20002 because '1' comes before '2'.
    EXPECT_EQ(finder->entries[1], "Bass 10132");
    EXPECT_EQ(finder->entries[2], "Bass0005");
    EXPECT_EQ(finder->entries[399], "bright0047");
    EXPECT_LT(finder->entries.indexOf("Pad 0 100010"), finder->entries.indexOf("Pad 0 20002"));
}

TEST_F(ContainerClassTest, StartsEmptyWithItsFieldsAroundTheMiddle)
{
    openFinder();
    EXPECT_EQ(finder->selectedIndex, 0);
    EXPECT_TRUE(finder->typedText.isEmpty());
    EXPECT_TRUE(finder->matches.isEmpty());
    EXPECT_EQ(finder->backgroundColour, 0xcc000000u);
    EXPECT_EQ(finder->numberField.getName(), "keynum");
    EXPECT_EQ(finder->nameField.getName(), "search");
    EXPECT_TRUE(finder->numberField.isReadOnly());
    EXPECT_TRUE(finder->nameField.isReadOnly());
    EXPECT_EQ(finder->numberField.getBounds(), juce::Rectangle<int>(340, 284, 50, 32));
    EXPECT_EQ(finder->nameField.getBounds(), juce::Rectangle<int>(400, 284, 320, 32));
    EXPECT_TRUE(finder->getWantsKeyboardFocus());
}

TEST_F(ContainerClassTest, TypingWithOptionNarrowsTheMatchesInEntryOrder)
{
    openFinder();

    // B matches Bass 1 and bright regardless of case. The name field shows the typed text in the
    // case of the first match, and the number field shows the last three digits of that match's
    // index.
    EXPECT_TRUE(finder->keyPressed(key('B', alt)));
    EXPECT_THAT(list(finder->matches), ElementsAre("Bass 10132", "bright0047"));
    EXPECT_EQ(finder->typedText, "B") << "the case of the first match";
    EXPECT_EQ(finder->nameField.getText(), "B");
    EXPECT_EQ(finder->numberField.getText(), "132");

    type("r");
    EXPECT_THAT(list(finder->matches), ElementsAre("bright0047"));
    // The r narrows the list to bright alone, and the name field now follows its lower-case b.
    EXPECT_EQ(finder->nameField.getText(), "br");
    EXPECT_EQ(finder->numberField.getText(), "047");

    // Backspace widens the search again.
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::backspaceKey)));
    EXPECT_THAT(list(finder->matches), ElementsAre("Bass 10132", "bright0047"));
}

TEST_F(ContainerClassTest, AKeyThatLeavesNoMatchClearsTheSearch)
{
    openFinder();
    // b matches but bq matches nothing, which empties the matches, the typed text and both fields;
    // Backspace on the empty search is still taken.
    type("bq");

    EXPECT_TRUE(finder->matches.isEmpty());
    EXPECT_TRUE(finder->typedText.isEmpty());
    EXPECT_TRUE(finder->nameField.isEmpty());
    EXPECT_TRUE(finder->numberField.isEmpty());

    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::backspaceKey)));
    EXPECT_TRUE(finder->typedText.isEmpty());
}

TEST_F(ContainerClassTest, ANameIsFoundOnlyByTheCharactersBeforeItsBlankAndDigitsFindAnUnnamedProgram)
{
    name(0, 39, "   ");
    openFinder();

    // A blank cannot be typed, so a name can be searched only up to its first blank; here the
    // search ends with no match.
    type("pad 1");
    EXPECT_TRUE(finder->matches.isEmpty()) << "no key types a blank";

    // A name of three blanks yields the entry 0039, which the digits match and whose name part is
    // empty.
    type("0039");
    EXPECT_THAT(list(finder->matches), ElementsAre("0039"));
    EXPECT_EQ(finder->numberField.getText(), "039");
    EXPECT_EQ(ContainerClass::namePart(finder->matches[0]), "");
}

TEST_F(ContainerClassTest, KeysWithoutOptionAreNotUsedAndShiftPlaysWithTheComputerKeysOn)
{
    openFinder();
    // Without Alt, and for Insert even with Alt, keyPressed returns false.
    EXPECT_FALSE(finder->keyPressed(key('B')));
    EXPECT_FALSE(finder->keyPressed(key('B', shift)));
    EXPECT_FALSE(finder->keyPressed(key(juce::KeyPress::insertKey, alt)));

    setComputerKeys(true);
    // With the computer keys on, Shift with Alt plays a note instead of searching.
    EXPECT_TRUE(finder->keyPressed(key('B', shift | alt)));
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 7, 100)));
    EXPECT_TRUE(finder->typedText.isEmpty()) << "the search is not changed";

    // The space bar with Shift reaches the player as 64 from here.
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::spaceKey, shift)));
    EXPECT_EQ(sent().size(), 129u);
    EXPECT_FALSE(finder->keyStateChanged(false));
}

TEST_F(ContainerClassTest, TheArrowsMoveTheHighlightWithinTheMatches)
{
    name(2, 0, "Brass");
    openFinder();

    type("b");
    ASSERT_THAT(list(finder->matches), ElementsAre("Bass 10132", "Brass0080", "bright0047"));

    // Up on the first match stays there and leaves the typed text as typed.
    finder->keyPressed(key(juce::KeyPress::upKey));
    EXPECT_EQ(finder->selectedIndex, 0);
    EXPECT_EQ(finder->typedText, "B");

    // Moving the highlight replaces the typed text with the whole highlighted name.
    finder->keyPressed(key(juce::KeyPress::downKey));
    EXPECT_EQ(finder->selectedIndex, 1);
    EXPECT_EQ(finder->typedText, "Brass");
    EXPECT_EQ(finder->nameField.getText(), "Brass");
    EXPECT_EQ(finder->numberField.getText(), "080");

    finder->keyPressed(key(juce::KeyPress::downKey));
    finder->keyPressed(key(juce::KeyPress::downKey));
    EXPECT_EQ(finder->selectedIndex, 2) << "stays on the last";
    EXPECT_EQ(finder->numberField.getText(), "047");

    // Typing goes on from the highlighted name.
    type("r");
    EXPECT_TRUE(finder->matches.isEmpty()) << "brightr";

    // A single match does not move.
    type("bri");
    // With a single match, Down keeps the highlight at 0 and the typed text as it was.
    ASSERT_EQ(finder->matches.size(), 1);
    finder->keyPressed(key(juce::KeyPress::downKey));
    EXPECT_EQ(finder->selectedIndex, 0);
    EXPECT_EQ(finder->typedText, "bri");
}

TEST_F(ContainerClassTest, RightSelectsAndStaysOpenReturnSelectsAndCloses)
{
    openFinder();
    type("ba");

    // ba matches only Bass 1 at group 3, slot 12. Right makes it current and sends a bank select
    // (controller 32) carrying the group and a program change carrying the slot, without closing.
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::rightKey)));
    EXPECT_EQ(engine().currentGroup.load(), 3);
    EXPECT_EQ(engine().currentSlot.load(), 12);
    EXPECT_EQ(engine().programGroup->currentName().trimEnd(), "Bass 1");
    EXPECT_THAT(sent(), ElementsAre(Bytes { 0xB0, 32, 3 }, Bytes { 0xC0, 12 }));
    EXPECT_EQ(closes(), 0);

    // Return sends the same two messages again and asks once to close.
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::returnKey)));
    EXPECT_EQ(sent().size(), 4u);
    EXPECT_EQ(closes(), 1);
}

TEST_F(ContainerClassTest, ReturnWithNothingTypedDoesNothing)
{
    openFinder();
    // With no matches both keys are taken, but they send nothing and do not close.
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::returnKey)));
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::rightKey)));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(closes(), 0);
}

TEST_F(ContainerClassTest, EscapeAndAPressOnTheLayerAskToClose)
{
    openFinder();
    EXPECT_TRUE(finder->keyPressed(key(juce::KeyPress::escapeKey)));
    EXPECT_EQ(closes(), 1);

    // A press or a double click at (10, 500), outside the fields, asks to close each time.
    finder->mouseDown(MouseEvents::at(*finder, 10.0f, 500.0f));
    EXPECT_EQ(closes(), 2);
    finder->mouseDoubleClick(MouseEvents::at(*finder, 10.0f, 500.0f));
    EXPECT_EQ(closes(), 3);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(ContainerClassTest, KeysTypeTheirCharacterWithAndWithoutShift)
{
    struct Case
    {
        int code;
        bool shift;
        juce::juce_wchar expected;
    };
    // Letters give lower case with or without Shift. Digits and punctuation give their shifted
    // US-layout character with Shift, and a number pad key keeps its digit. A backslash, blank or
    // ! without Shift gives 0.
    const Case cases[] = {
        { 'A', false, 'a' }, { 'Q', true, 'q' },  { '3', false, '3' }, { '3', true, '#' },  { '0', true, ')' },
        { juce::KeyPress::numberPad7, true, '7' }, { '\'', true, '"' }, { ',', true, '<' },  { '/', false, '/' },
        { ';', true, ':' },  { '=', true, '+' },  { '[', true, '{' },  { '`', true, '~' },  { '\\', false, 0 },
        { '\\', true, '|' }, { '-', true, '-' },  { ' ', false, 0 },   { '!', false, 0 },
        // X11 delivers the shifted character itself.
        { '(', true, '(' },  { '!', true, '!' },  { '"', true, '"' },  { '|', true, '|' },  { '?', true, '?' },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainerClass::characterOf(key(c.code), c.shift), c.expected) << c.code << " shift " << c.shift;
}

TEST_F(ContainerClassTest, PaintShowsTheMatchesWithTheirNumbersAndCategories)
{
    name(2, 0, "Brass");
    engine().groups[2]->setSlotCategory(0, 5);
    engine().groups[3]->setSlotCategory(12, 40);
    openFinder();
    type("b");
    finder->keyPressed(key(juce::KeyPress::downKey)); // Brass highlighted, behind the name field

    // Rows are drawn around the highlight at 284, so Bass 1 is one row above at 250 and bright one
    // row below at 318.
    const auto recorder = recordPaint(*finder);

    // Rows are 34 pixels apart, the highlighted one at the name field's y (284).
    EXPECT_EQ(rowText(*recorder, 250, 404.0f, 700.0f), "Bass 1");
    EXPECT_EQ(rowText(*recorder, 250, 345.0f, 400.0f), "132");
    EXPECT_EQ(rowText(*recorder, 250, 714.0f, 1000.0f), "*/*");
    EXPECT_EQ(rowText(*recorder, 284, 404.0f, 700.0f), "Brass");
    EXPECT_EQ(rowText(*recorder, 284, 345.0f, 400.0f), "") << "the highlighted number shows in its field";
    EXPECT_EQ(rowText(*recorder, 284, 714.0f, 1000.0f), categoryText(5));
    EXPECT_EQ(rowText(*recorder, 318, 404.0f, 700.0f), "bright");
#if JUCE_MAC
    EXPECT_EQ(rowText(*recorder, 20, 20.0f, 320.0f), "To search: Use Option + letter keys.");
#else
    EXPECT_EQ(rowText(*recorder, 20, 20.0f, 320.0f), "To search: Use Alt + letter keys.");
#endif
}

TEST_F(ContainerClassTest, TheGroupsAreReadOnlyBetweenTheStoresOfAnotherThread)
{
    // Opening reads the names while the other thread's store is pending, and the entry shows the
    // stored name.
    readDuringAStore([this] { name(0, 0, "Stored"); }, [this] { openFinder(); });
    EXPECT_TRUE(finder->entries.contains("Stored0000"));

    type("bass");
    std::unique_ptr<RecordingGraphics> recorder;
    // Painting reads the categories the same way and shows the category stored in the meantime.
    readDuringAStore([this] { engine().groups[3]->setSlotCategory(12, 5); }, [&] { recorder = recordPaint(*finder); });
    EXPECT_EQ(rowText(*recorder, 284, 714.0f, 1000.0f), categoryText(5));
}
