/*
 * Tests the computer-keyboard note player through the engine. Each test presses and releases
 * letters on a fake keyboard, passes codes to computerKeyPressed and polls computerKeysReleased.
 * It then checks the MIDI bytes the device recorded, the queued events, keyStatusText and the
 * per-note computerKeyHeld marks. The release check asks the shared fake keyboard which keys are
 * down, so a test must change that keyboard before calling it. Notes that are already sounding
 * keep the channel and note they started with, even after the base, velocity, channel or on switch
 * changes.
 */
#include "DeviceTestSupport.h"
#include "support/FakeKeyDownQuery.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace
{
// A connected engine with the computer keys switched on and a keyboard the test holds.
class ComputerKeys : public ConnectedEngineTest
{
protected:
    void SetUp() override
    {
        ConnectedEngineTest::SetUp();
        // The keyboard is installed before the player is switched on. Draining afterwards discards
        // the events that setup posted, so each test sees only the events it causes.
        engine->keyPlayer.keyDown = keyboard;
        engine->settings.setByte(SettingsBlock::computerKeysOn, 1);
        engine->drainEvents();
    }

    // These helpers read and write the settings bytes directly. That lets a test put the base or
    // velocity anywhere, including values the octave and velocity keys could never reach.
    void setBase(int note) { engine->settings.setByte(SettingsBlock::keyBaseNote, note); }
    void setVelocity(int velocity) { engine->settings.setByte(SettingsBlock::keyVelocity, velocity); }
    int base() const { return engine->settings.getSignedByte(SettingsBlock::keyBaseNote); }
    int velocity() const { return engine->settings.getSignedByte(SettingsBlock::keyVelocity); }

    // Holds the letter's key down (the platform reports letter keys in upper case) and hands its
    // code to the player, as the key bar does.
    bool hold(char letter)
    {
        // Subtracting 'a' and adding 'A' maps a lowercase letter to its uppercase code, for
        // example 'z' becomes 'Z'. It only holds for lowercase letters, which is all the tests
        // pass.
        keyboard->press(letter - 'a' + 'A');
        return engine->computerKeyPressed(letter);
    }

    bool letGo(char letter)
    {
        keyboard->release(letter - 'a' + 'A');
        // Releasing reports whether this release check ended a note, not whether this particular
        // letter's note ended.
        return engine->computerKeysReleased();
    }

    // The fixture and the engine share this keyboard, so presses made here are what the engine's
    // key-down query sees.
    std::shared_ptr<FakeKeyDownQuery> keyboard = std::make_shared<FakeKeyDownQuery>();
};

// MIDI status bytes: 0x90 plus the channel minus one is note-on, so channel 12 gives 0x9B.
// Note-off uses 0x80 the same way with velocity 0.
Bytes noteOn(int channel, int note, int velocity) { return bytes({ 0x90 + channel - 1, note, velocity }); }
Bytes noteOff(int channel, int note) { return bytes({ 0x80 + channel - 1, note, 0 }); }
} // namespace

TEST_F(ComputerKeys, EachNoteKeyPlaysItsOffsetFromTheBaseNoteAndEndsItWhenLetGo)
{
    // The twelve letters give semitone offsets 0 to 11 from the base, for example 'd' is offset 3
    // and 'j' is offset 10.
    const std::string keys = "zsxdcvgbhnjm";
    setBase(48);

    for (int offset = 0; offset < 12; ++offset)
    {
        const char letter = keys[(size_t) offset];
        EXPECT_TRUE(hold(letter)) << letter;
        EXPECT_THAT(sent(), ElementsAre(noteOn(1, 48 + offset, 100))) << letter;
        EXPECT_EQ(engine->computerKeyHeld[(size_t) (48 + offset)], 1) << letter;
        device->clearSent();

        EXPECT_TRUE(letGo(letter)) << letter;
        EXPECT_THAT(sent(), ElementsAre(noteOff(1, 48 + offset))) << letter;
        EXPECT_EQ(engine->computerKeyHeld[(size_t) (48 + offset)], 0) << letter;
        device->clearSent();
    }
}

TEST_F(ComputerKeys, CodesWithoutAnActionAreNotTaken)
{
    // Uppercase letters count as unassigned codes here, just like 'a', 'q', space, zero and
    // out-of-range values.
    for (int code : { (int) 'a', (int) 'q', (int) 'Z', (int) 'O', 32, 0, 154, -1 })
        EXPECT_FALSE(engine->computerKeyPressed(code)) << code;

    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(ComputerKeys, ANoteShowsChannelNoteNameAndVelocity)
{
    setBase(60);
    engine->midiChannel = 1;
    hold('z');
    // The octave in a note name is note / 12, so 60 is "C5". In the next step, 'j' at base 60 is
    // note 70, which is 10 semitones into octave 5: "A#5".
    EXPECT_EQ(engine->keyStatusText, "Play Chn: 1 Key: C5 Vel: 100");

    engine->midiChannel = 12;
    setVelocity(37);
    hold('j');
    EXPECT_EQ(engine->keyStatusText, "Play Chn: 12 Key: A#5 Vel: 37");
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 60, 100), noteOn(12, 70, 37)));

    // A note plays without a status event.
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(ComputerKeys, KeyRepeatDoesNotRestartTheNote)
{
    hold('z');
    hold('z');
    hold('z');
    // The default base is 0, so 'z' plays note 0. Repeated presses of a key that is already held
    // send no second note-on.
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 0, 100)));

    // Still held: the key-state change ends nothing.
    EXPECT_FALSE(engine->computerKeysReleased());
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 0, 100)));

    EXPECT_TRUE(letGo('z'));
    EXPECT_FALSE(engine->computerKeysReleased());
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 0, 100), noteOff(1, 0)));
}

TEST_F(ComputerKeys, AKeyDownInLowerCaseCountsAsHeld)
{
    hold('x');
    keyboard->releaseAll();
    // The fake keyboard reports 'x' itself as down, and the player still treats the note started
    // by 'X' as held.
    keyboard->press('x');
    EXPECT_FALSE(engine->computerKeysReleased());

    keyboard->releaseAll();
    EXPECT_TRUE(engine->computerKeysReleased());
}

TEST_F(ComputerKeys, KeysLetGoTogetherEndOneNoteAtEachKeyStateChange)
{
    hold('z');
    hold('x');
    device->clearSent();
    keyboard->releaseAll();

    // Each call ends at most one note, lowest first: note 0 from 'z', then note 2 from 'x', then
    // nothing is left.
    EXPECT_TRUE(engine->computerKeysReleased());
    EXPECT_THAT(sent(), ElementsAre(noteOff(1, 0)));
    EXPECT_TRUE(engine->computerKeysReleased());
    EXPECT_THAT(sent(), ElementsAre(noteOff(1, 0), noteOff(1, 2)));
    EXPECT_FALSE(engine->computerKeysReleased());
}

TEST_F(ComputerKeys, OctaveKeysMoveTheBaseWithinTheirLimits)
{
    struct Step
    {
        char key;
        int expectedBase;
        const char* text;
    };
    setBase(60);
    // The octave text is base / 12 − 2, for example 120 / 12 − 2 = 8. The base stays between 0 and
    // 120, and a press at either limit still posts keyOctaveChanged.
    const Step steps[] = {
        { 'p', 72, "Octave 4" },  { 'p', 84, "Octave 5" },   { 'p', 96, "Octave 6" },
        { 'p', 108, "Octave 7" }, { 'p', 120, "Octave 8" },  { 'p', 120, "Octave 8" }, // at the top
        { 'o', 108, "Octave 7" },
    };
    for (const auto& step : steps)
    {
        EXPECT_TRUE(engine->computerKeyPressed(step.key));
        EXPECT_EQ(base(), step.expectedBase);
        EXPECT_EQ(engine->keyStatusText, step.text);
        EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::keyOctaveChanged)) << "the limit posts too";
    }

    setBase(12);
    engine->computerKeyPressed('o');
    EXPECT_EQ(base(), 0);
    // 0 / 12 − 2 gives "Octave -2". Octave keys never send MIDI.
    EXPECT_EQ(engine->keyStatusText, "Octave -2");
    engine->computerKeyPressed('o');
    EXPECT_EQ(base(), 0);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST_F(ComputerKeys, VelocityKeysStepByFiveAndNeverReachZero)
{
    // A note-on with velocity 0 is a note-off, so the lowest step is 5.
    for (int i = 0; i < 20; ++i)
        engine->computerKeyPressed('u');
    EXPECT_EQ(velocity(), 5);
    EXPECT_EQ(engine->keyStatusText, "Note Velocity: 5");
    // Nineteen steps take the velocity from 100 down to 5. The twentieth press is refused but
    // still posts an event, giving 20 events in all.
    EXPECT_EQ(drainedEvents(*engine).size(), 20u);

    hold('c');
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 4, 5)));

    // 120 + 5 = 125 is the top; a further 'i' leaves it there but still posts an event.
    setVelocity(120);
    engine->computerKeyPressed('i');
    EXPECT_EQ(velocity(), 125);
    engine->computerKeyPressed('i');
    EXPECT_EQ(velocity(), 125);
    EXPECT_EQ(engine->keyStatusText, "Note Velocity: 125");
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::keyVelocityChanged, EventCode::keyVelocityChanged));
}

TEST_F(ComputerKeys, AStoredVelocityOfZeroStillSoundsTheNote)
{
    // The velocity bar may be set to 0 (the on-screen keys then take the velocity from the
    // height of the hit); a computer key plays velocity 1 then.
    setVelocity(0);
    // A stored velocity of 0 becomes 1 so that the note-on still sounds.
    hold('z');
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 0, 1)));
}

TEST_F(ComputerKeys, NotesAbove127AreNotPlayed)
{
    // From base 120, offsets 0 to 7 reach notes 120 to 127 and get sent. 'h' through 'm' would be
    // 128 to 131, so they send nothing but still report the key as taken.
    setBase(120);
    for (char key : std::string("zsxdcvgb"))
        hold(key);
    for (char key : std::string("hnjm"))
        EXPECT_TRUE(hold(key)) << "the key is still taken";

    const auto messages = sent();
    ASSERT_EQ(messages.size(), 8u);
    EXPECT_EQ(messages.back(), noteOn(1, 127, 100));
}

TEST_F(ComputerKeys, SpaceBarSends128NoteOffsEvenWithNothingSounding)
{
    engine->midiChannel = 3;
    // Code 64 sends a note-off on the current channel for every note 0 to 127, without checking
    // which notes are sounding.
    EXPECT_TRUE(engine->computerKeyPressed(64));

    const auto messages = sent();
    ASSERT_EQ(messages.size(), 128u);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(messages[(size_t) note], noteOff(3, note));
    EXPECT_THAT(drainedEvents(*engine), IsEmpty());
}

TEST_F(ComputerKeys, SpaceBarEndsHeldNotesSoTheirKeysEndNothingMore)
{
    hold('z');
    hold('m');
    engine->computerKeyPressed(64);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(engine->computerKeyHeld[(size_t) note], 0);
    device->clearSent();

    keyboard->releaseAll();
    EXPECT_FALSE(engine->computerKeysReleased());
    EXPECT_THAT(sent(), IsEmpty());

    // The keys play again.
    hold('z');
    EXPECT_THAT(sent(), ElementsAre(noteOn(1, 0, 100)));
}

TEST_F(ComputerKeys, AKeyHeldAcrossAnOctaveChangeEndsTheNoteItStarted)
{
    setBase(60);
    // Base 60 plus offset 3 gives 63. Two 'p' presses move the base to 84, so 'x' (offset 2) then
    // plays 86.
    hold('d'); // note 63
    engine->computerKeyPressed('p');
    engine->computerKeyPressed('p');
    hold('x'); // note 86 at the new base
    device->clearSent();

    EXPECT_TRUE(letGo('d'));
    // Letting go of 'd' ends 63, the note it started, not 87 at the new base.
    EXPECT_THAT(sent(), ElementsAre(noteOff(1, 63)));
    EXPECT_TRUE(letGo('x'));
    EXPECT_THAT(sent(), ElementsAre(noteOff(1, 63), noteOff(1, 86)));
    EXPECT_EQ(engine->computerKeyHeld[63], 0);

    // Moving the base back over the key does not let it end a note twice.
    engine->computerKeyPressed('o');
    // With both marks cleared, moving the base back to 60 leaves nothing for the release check to
    // end.
    engine->computerKeyPressed('o');
    EXPECT_FALSE(engine->computerKeysReleased());
}

TEST_F(ComputerKeys, AKeyHeldAcrossChannelVelocityAndSwitchChangesEndsItsNoteWhereItStarted)
{
    engine->midiChannel = 2;
    hold('v'); // note 5 on channel 2
    engine->midiChannel = 9;
    setVelocity(30);
    engine->settings.setByte(SettingsBlock::computerKeysOn, 0);
    device->clearSent();

    EXPECT_TRUE(letGo('v'));
    // The note-off goes out on channel 2 even though the current channel is 9 and the player has
    // been switched off.
    EXPECT_THAT(sent(), ElementsAre(noteOff(2, 5)));
    // Switched off with nothing sounding: the check does nothing.
    engine->keyStatusText = "kept";
    EXPECT_FALSE(engine->computerKeysReleased());
    EXPECT_EQ(engine->keyStatusText, "kept");
}

TEST_F(ComputerKeys, SpaceBarAlsoEndsNotesStartedOnAnEarlierChannel)
{
    engine->midiChannel = 2;
    hold('z');
    engine->midiChannel = 5;
    device->clearSent();

    engine->computerKeyPressed(64);
    const auto messages = sent();
    // 129 messages: first the held note-off on its starting channel 2, then the full sweep of 128
    // on channel 5.
    ASSERT_EQ(messages.size(), 129u);
    EXPECT_EQ(messages.front(), noteOff(2, 0));
    EXPECT_EQ(messages.back(), noteOff(5, 127));
}

TEST_F(ComputerKeys, TheReleaseCheckEmptiesTheStatusTextOnlyWhileSwitchedOn)
{
    engine->keyStatusText = "Octave 3";
    EXPECT_FALSE(engine->computerKeysReleased());
    // With the player on and nothing held, the check returns false but clears the status text.
    // When the player is switched off, the text is left alone.
    EXPECT_EQ(engine->keyStatusText, "");

    engine->settings.setByte(SettingsBlock::computerKeysOn, 0);
    engine->keyStatusText = "Octave 3";
    EXPECT_FALSE(engine->computerKeysReleased());
    EXPECT_EQ(engine->keyStatusText, "Octave 3");
}

TEST_F(ComputerKeys, WithTheOutputClosedMarksTextsAndEventsStillFollowTheKeys)
{
    // The held marks, status text and events are all updated; only the MIDI output is missing.
    engine->ports->closeDevice(false, engine->ports->selectedOutput);
    hold('z');
    EXPECT_EQ(engine->computerKeyHeld[0], 1);
    EXPECT_EQ(engine->keyStatusText, "Play Chn: 1 Key: C0 Vel: 100");
    engine->computerKeyPressed('p');
    EXPECT_THAT(drainedEvents(*engine), ElementsAre(EventCode::keyOctaveChanged));
    EXPECT_TRUE(letGo('z'));
    EXPECT_EQ(engine->computerKeyHeld[0], 0);
    EXPECT_THAT(sent(), IsEmpty());
}

TEST(ComputerKeyPlayerNames, NoteNamesFollowTheOctaveNumbering)
{
    EXPECT_EQ(ComputerKeyPlayer::noteName(0), "C0");
    // 61 / 12 = 5 remainder 1, which gives "C#5". 127 / 12 = 10 remainder 7, which gives "G10".
    EXPECT_EQ(ComputerKeyPlayer::noteName(61), "C#5");
    EXPECT_EQ(ComputerKeyPlayer::noteName(127), "G10");
}
