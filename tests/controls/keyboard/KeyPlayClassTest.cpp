/*
 * Checks how the key bar turns key presses, mouse events and timer ticks into listener calls,
 * played notes and status text. Each test builds a bar at (400, 4) through makeBar and attaches
 * RecordingListener objects. The listeners log their names in one shared vector and record every
 * command and mouse report they get. Each test then drives keyPressed, keyStateChanged, the mouse
 * handlers, timerCallback or paint directly. The KeyboardTest fixture supplies the engine, the
 * computer-key switch, the base note and the MIDI bytes sent, so a test can tell whether a key
 * went to a listener, to the player, or nowhere.
 */
#include "controls/keyboard/KeyPlayClass.h"

#include "controls/KeyboardTestSupport.h"
#include "controls/WidgetPainting.h"
#include "support/MessagePump.h"
#include "support/RecordingGraphics.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// One keyCommand call as a listener receives it; equality over all six fields lets ElementsAre
// compare recorded calls with expected ones.
struct Command
{
    int senderId, keyCode;
    bool shift, alt, command, ctrl;

    bool operator==(const Command& other) const
    {
        return senderId == other.senderId && keyCode == other.keyCode && shift == other.shift && alt == other.alt
               && command == other.command && ctrl == other.ctrl;
    }
};

// Lets gtest print a Command in failure messages; the four flags run together as 0/1 digits, so
// (103, 13, 0000) means no modifier.
void PrintTo(const Command& c, std::ostream* out)
{
    *out << "(" << c.senderId << ", " << c.keyCode << ", " << c.shift << c.alt << c.command << c.ctrl << ")";
}

// A listener that records everything it is told, with its name in a shared log, and answers
// keyCommand with `takes`.
class RecordingListener : public KeyPlayListener
{
public:
    // The log is held by reference and shared between listeners, so the order of names in it shows
    // the order in which the bar asked them.
    RecordingListener(const char* listenerName, std::vector<juce::String>& sharedLog, bool takesKeys)
        : name(listenerName), log(sharedLog), takes(takesKeys)
    {
    }

    void spareCallback() override {}
    // Records the call before answering, so a listener that declines still shows that it was
    // asked.
    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool command, bool ctrl) override
    {
        commands.push_back({ senderId, keyCode, shift, alt, command, ctrl });
        log.push_back(name);
        return takes;
    }
    // Mouse reports are kept per listener as "down x,y" strings so tests can compare coordinates
    // as text.
    void keyBarMouseDown(juce::int32 x, juce::int32 y) override { mouse.push_back("down " + pos(x, y)); }
    void keyBarMouseUp(juce::int32 x, juce::int32 y) override { mouse.push_back("up " + pos(x, y)); }
    void keyBarMouseDrag(juce::int32 x, juce::int32 y) override { mouse.push_back("drag " + pos(x, y)); }

    juce::String name;
    std::vector<juce::String>& log;
    bool takes;
    std::vector<Command> commands;
    std::vector<juce::String> mouse;

private:
    static juce::String pos(int x, int y) { return juce::String(x) + "," + juce::String(y); }
};

constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int command = juce::ModifierKeys::commandModifier;

class KeyPlayClassTest : public KeyboardTest
{
protected:
    // Replaces any earlier bar; the position (400, 4) makes parent coordinates differ from local
    // ones, which the mouse test relies on.
    KeyPlayClass& makeBar(int senderId = 0)
    {
        bar = std::make_unique<KeyPlayClass>(&engine(), senderId);
        bar->setBounds(400, 4, 200, 12);
        return *bar;
    }

    std::vector<juce::String> log;
    std::unique_ptr<KeyPlayClass> bar;
};
} // namespace

TEST_F(KeyPlayClassTest, StartsWantingTheFocusWithNoText)
{
    KeyPlayClass fresh(&engine(), 111);
    EXPECT_EQ(fresh.senderId, 111);
    EXPECT_EQ(fresh.engine, &engine());
    EXPECT_EQ(fresh.fontHeight, 12.0f);
    EXPECT_TRUE(fresh.text.isEmpty());
    EXPECT_EQ(fresh.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    EXPECT_TRUE(fresh.getWantsKeyboardFocus());
    EXPECT_EQ(fresh.listeners.size(), 0);
}

TEST_F(KeyPlayClassTest, KeysWithCodesOfTheirOwnReachTheListenersWithTheSenderId)
{
    using K = juce::KeyPress;
    // Each JUCE key paired with the code the listeners must receive, which is independent of
    // JUCE's own key numbering.
    const std::pair<int, int> table[] = {
        { K::homeKey, 1 },     { K::endKey, 4 },      { K::insertKey, 5 },     { K::backspaceKey, 8 },
        { K::tabKey, 9 },      { K::pageUpKey, 11 },  { K::pageDownKey, 12 },  { K::returnKey, 13 },
        { K::escapeKey, 27 },  { K::leftKey, 28 },    { K::rightKey, 29 },     { K::upKey, 30 },
        { K::downKey, 31 },    { K::spaceKey, 32 },   { K::deleteKey, 127 },   { K::F1Key, 200 },
        { K::F2Key, 201 },     { K::F3Key, 202 },     { K::F4Key, 203 },       { K::F5Key, 204 },
        { K::F6Key, 205 },     { K::F7Key, 206 },     { K::F8Key, 207 },       { K::F9Key, 208 },
        { K::F10Key, 209 },    { K::F11Key, 210 },    { K::F12Key, 211 },
    };
    RecordingListener editor("editor", log, true);
    makeBar(103).addListener(&editor);

    for (const auto& entry : table)
    {
        // Cleared each round so ElementsAre sees only the command produced by this key.
        editor.commands.clear();
        EXPECT_TRUE(bar->keyPressed(key(entry.first))) << entry.second;
        EXPECT_THAT(editor.commands, ElementsAre(Command { 103, entry.second, false, false, false, false }));
    }
}

TEST_F(KeyPlayClassTest, EveryListenerIsAskedLastAddedFirstAndOneTakingTheKeyIsEnough)
{
    RecordingListener first("first", log, true), second("second", log, false), third("third", log, false);
    makeBar(0);
    bar->addListener(&first);
    bar->addListener(&second);
    bar->addListener(&third);
    // A second add of the same listener must not make it asked twice; the log below holds three
    // names, not four.
    bar->addListener(&second); // once only

    // Third and second decline, so asking goes on to first, which takes the key and makes
    // keyPressed return true.
    EXPECT_TRUE(bar->keyPressed(key(juce::KeyPress::escapeKey)));
    EXPECT_THAT(log, ElementsAre("third", "second", "first"));

    first.takes = false;
    // With no listener taking the key, the press reports itself unused.
    EXPECT_FALSE(bar->keyPressed(key(juce::KeyPress::escapeKey)));
}

TEST_F(KeyPlayClassTest, OtherKeysAreOfferedOnlyWithAModifierAsTheLowByteOfTheirCode)
{
    RecordingListener editor("editor", log, false);
    makeBar(0).addListener(&editor);
    const auto commandMods = juce::ModifierKeys(command);

    bar->keyPressed(key('R', command));
    bar->keyPressed(key('B', alt));
    bar->keyPressed(key('Z', shift));
    // 0x11234 keeps only its low byte, 0x34, as the code offered.
    bar->keyPressed(key(0x1234 | 0x10000, command)); // a key code beyond 255
    EXPECT_FALSE(bar->keyPressed(key('Q')));          // no modifier: not offered

    // JUCE's Command is Ctrl outside macOS, where both flags come with it.
    EXPECT_THAT(editor.commands,
                ElementsAre(Command { 0, 'R', false, false, true, commandMods.isCtrlDown() },
                            Command { 0, 'B', false, true, false, false }, Command { 0, 'Z', true, false, false, false },
                            Command { 0, 0x34, false, false, true, commandMods.isCtrlDown() }));
}

TEST_F(KeyPlayClassTest, LettersReachTheListenersAsUpperCaseCodesWhateverCaseArrives)
{
    RecordingListener editor("editor", log, false);
    makeBar(0).addListener(&editor);
    const auto commandMods = juce::ModifierKeys(command);

    // X11 delivers Ctrl+R as 'r' and Alt+B as 'b'.
    bar->keyPressed(key('r', command));
    bar->keyPressed(key('b', alt));
    bar->keyPressed(key('z', shift)); // caps lock on
    bar->keyPressed(key('5', alt));   // not a letter: as it arrives

    EXPECT_THAT(editor.commands,
                ElementsAre(Command { 0, 'R', false, false, true, commandMods.isCtrlDown() },
                            Command { 0, 'B', false, true, false, false }, Command { 0, 'Z', true, false, false, false },
                            Command { 0, '5', false, true, false, false }));
}

TEST_F(KeyPlayClassTest, WithoutListenersFixedKeysAreNotUsedAndTheTextStays)
{
    makeBar();
    bar->text = "shown";
    engine().keyStatusText = "Octave 3";

    // Each of these keys has a fixed code, but there is nobody to offer it to, so keyPressed
    // returns false.
    for (int code : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey, juce::KeyPress::upKey, juce::KeyPress::leftKey })
        EXPECT_FALSE(bar->keyPressed(key(code)));

    EXPECT_EQ(bar->text, "shown");
    // The presses clear the engine's status text, while the bar's own text stays and no timer
    // starts.
    EXPECT_TRUE(engine().keyStatusText.isEmpty());
    EXPECT_FALSE(bar->isTimerRunning());
}

TEST_F(KeyPlayClassTest, ShiftWithALetterNoListenerTakesPlaysTheNoteAndShowsThePlayersText)
{
    RecordingListener editor("editor", log, false);
    makeBar().addListener(&editor);
    setComputerKeys(true);
    setBase(60);

    // Z is first offered as code 90 with Shift; only after the listener declines is it played at
    // base note 60, channel 1, velocity 100.
    EXPECT_TRUE(bar->keyPressed(key('Z', shift)));
    EXPECT_THAT(editor.commands, ElementsAre(Command { 0, 90, true, false, false, false }));
    EXPECT_THAT(sent(), ElementsAre(noteOnBytes(1, 60, 100)));
    EXPECT_EQ(bar->text, "Play Chn: 1 Key: C5 Vel: 100");
    EXPECT_TRUE(bar->isTimerRunning());
    EXPECT_EQ(bar->getTimerInterval(), 750);

    // A single timer tick blanks the text and stops the timer.
    bar->timerCallback();
    EXPECT_TRUE(bar->text.isEmpty());
    EXPECT_FALSE(bar->isTimerRunning());
}

TEST_F(KeyPlayClassTest, TheComputerKeysNeedTheSwitchShiftAndAnUntakenLetter)
{
    RecordingListener editor("editor", log, false);
    makeBar().addListener(&editor);

    // Each refusal below leaves exactly one condition unmet, and none of them sends MIDI.
    EXPECT_FALSE(bar->keyPressed(key('Z', shift))) << "switched off";
    setComputerKeys(true);
    EXPECT_FALSE(bar->keyPressed(key('Z'))) << "without Shift";
    EXPECT_FALSE(bar->keyPressed(key('A', shift))) << "a letter without an action";
    // Shift with the space bar is offered as code 32 and never reaches the player.
    EXPECT_FALSE(bar->keyPressed(key(juce::KeyPress::spaceKey, shift)));
    EXPECT_THAT(sent(), IsEmpty());

    // Once the listener takes Shift+Z, the key counts as used but the player never sees it.
    editor.takes = true;
    EXPECT_TRUE(bar->keyPressed(key('Z', shift)));
    EXPECT_THAT(sent(), IsEmpty()) << "a listener took it";
}

TEST_F(KeyPlayClassTest, AKeyTakenByAListenerBlanksTheTextAtOnce)
{
    RecordingListener editor("editor", log, true);
    makeBar().addListener(&editor);
    bar->text = "Octave 4";
    engine().keyStatusText = "Octave 4";

    // The text is blanked at once, yet the timer still starts, as it does for any used key.
    EXPECT_TRUE(bar->keyPressed(key(juce::KeyPress::F6Key)));
    EXPECT_TRUE(bar->text.isEmpty());
    EXPECT_TRUE(bar->isTimerRunning());
}

TEST_F(KeyPlayClassTest, TheTextStays750MsAfterTheLastKeyUsed)
{
    makeBar();
    setComputerKeys(true);

    // Each used key restarts the 750 ms timer, so the text outlives the first key by more than 750
    // ms.
    bar->keyPressed(key('P', shift));
    MessagePump::runFor(450);
    bar->keyPressed(key('P', shift));
    EXPECT_EQ(bar->text, "Octave 0");
    MessagePump::runFor(450);
    EXPECT_EQ(bar->text, "Octave 0") << "900 ms after the first key, 450 after the second";
    MessagePump::runFor(800); // well past 750 ms after the second key, for a loaded machine
    EXPECT_TRUE(bar->text.isEmpty());
}

TEST_F(KeyPlayClassTest, AChangeOfKeyStateEndsTheNoteOfALetGoKey)
{
    makeBar();
    setComputerKeys(true);
    keyboard->press('X');
    bar->keyPressed(key('X', shift));
    // Drops the note-on so that only the note-off caused by the release is checked.
    device->clearSent();

    // While X is still held, the change of key state ends nothing and returns false.
    EXPECT_FALSE(bar->keyStateChanged(false));
    keyboard->release('X');
    EXPECT_TRUE(bar->keyStateChanged(false));
    EXPECT_THAT(sent(), ElementsAre(noteOffBytes(1, 2)));
}

TEST_F(KeyPlayClassTest, TheMouseReachesTheListenersInTheParentsCoordinates)
{
    RecordingListener panel("panel", log, false);
    makeBar().addListener(&panel);

    // Local points are offset by the bar's position (400, 4): (5, 3) reaches the listener as
    // 405,7, and -40 becomes -40 + 4 = -36.
    bar->mouseDown(MouseEvents::at(*bar, 5.0f, 3.0f));
    bar->mouseDrag(MouseEvents::at(*bar, 5.0f, -40.0f));
    bar->mouseUp(MouseEvents::at(*bar, 6.0f, -41.0f));

    EXPECT_THAT(panel.mouse, ElementsAre("down 405,7", "drag 405,-36", "up 406,-37"));
}

TEST_F(KeyPlayClassTest, TheTextFitsInto400PixelsWhateverTheBarsWidth)
{
    makeBar();
    bar->setBounds(0, 0, 900, 12);
    bar->backgroundColour = 0xff202122;
    // Eight copies make the text far wider than 400 pixels, so it must be cut off.
    bar->text = juce::String::repeatedString("Play Chn: 1 Key: C5 Vel: 100 ", 8);

    RecordingGraphics recorder;
    {
        juce::Graphics g(recorder);
        bar->paint(g);
    }
    ASSERT_FALSE(recorder.fills.empty());
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0xff202122));
    ASSERT_FALSE(recorder.glyphs.empty());
    // Fewer glyphs than non-space characters shows that the text was truncated rather than
    // squeezed.
    EXPECT_LT((int) recorder.glyphs.size(), bar->text.removeCharacters(" ").length());
    for (const auto& glyph : recorder.glyphs)
    {
        // Every glyph starts left of x 400 even though the bar is 900 wide, and is drawn white at
        // the bar's 12-pixel font height.
        EXPECT_LT(glyph.origin.x, 400.0f);
        EXPECT_EQ(glyph.colour, juce::Colour(0xffffffff));
        EXPECT_FLOAT_EQ(glyph.font.getHeight(), 12.0f);
    }
}
