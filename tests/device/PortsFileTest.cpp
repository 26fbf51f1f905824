/*
 * Tests the ports file in the settings folder. It stores the chosen MIDI input name, output name,
 * a third entry and the chunk flag, each ended by its own separator: 0x0F, 0x10, 0x11 and 0x12.
 * The fixture lists three inputs and two outputs on the in-memory device. Each test writes a file,
 * builds an engine with makeEngine, then checks portNames, the chunk flag and which ports opened,
 * or reads back the file the engine wrote. Damaged, non-UTF-8 and very long content shows which
 * fields the reader keeps and which fall back to defaults.
 */
#include "DeviceTestSupport.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace
{
class PortsFile : public SettingsFolderTest
{
protected:
    void SetUp() override
    {
        SettingsFolderTest::SetUp();
        // MyIn 2 is listed before MyIn, so matching by prefix would pick the wrong input; AB
        // appears on both sides under a two-character name.
        device->setInputs({ InMemoryMidiDevice::device("MyIn 2", "in-2"), InMemoryMidiDevice::device("MyIn", "in-1"),
                            InMemoryMidiDevice::device("AB", "in-ab") });
        device->setOutputs({ InMemoryMidiDevice::device("MyOut", "out-1"), InMemoryMidiDevice::device("AB", "out-ab") });
    }

    static Bytes portFile(const char* input, const char* output, const char* third, const char* flag)
    {
        // Each field's bytes are followed by its own separator, in file order.
        return joined({ ascii(input), { 0x0F }, ascii(output), { 0x10 }, ascii(third), { 0x11 }, ascii(flag), { 0x12 } });
    }

    static Bytes withoutLastByte(Bytes content)
    {
        content.pop_back();
        return content;
    }

    // The four entries in file order: input, output, third entry, and the chunk flag as text.
    static std::vector<juce::String> entries(const MidiCntrState& engine)
    {
        return { engine.portNames[0], engine.portNames[1], engine.portNames[2], engine.portNames[3] };
    }
};
} // namespace

TEST_F(PortsFile, AFreshStartWritesTheDefaultFileAndOpensNothing)
{
    auto engine = makeEngine();

    EXPECT_EQ(fileBytes(portsFilePath()), portFile("NONE", "NONE", "NONE", "0"));
    // 17 = 4 + 1 + 4 + 1 + 4 + 1 + 1 + 1: three NONE fields, the flag 0 and four separators.
    EXPECT_EQ(fileBytes(portsFilePath()).size(), 17u);
    EXPECT_FALSE(engine->ports->inputOpen);
    EXPECT_FALSE(engine->ports->outputOpen);
    EXPECT_EQ(device->openInputCount() + device->openOutputCount(), 0);
}

TEST_F(PortsFile, StoredPortsAreReadAndReopenedByExactName)
{
    writeFileBytes(portsFilePath(), portFile("MyIn", "MyOut", "", "1"));
    auto engine = makeEngine();

    EXPECT_THAT(entries(*engine), ElementsAre("MyIn", "MyOut", "", "1"));
    EXPECT_EQ(engine->ports->sysExChunkFlag.load(), 1);
    EXPECT_TRUE(engine->ports->inputOpen);
    EXPECT_EQ(engine->ports->selectedInput.load(), 1); // "MyIn", not the "MyIn 2" listed before it
    // An opened input is also started, while an opened output runs a background thread.
    EXPECT_TRUE(device->isInputStarted("in-1"));
    EXPECT_FALSE(device->isInputOpen("in-2"));
    EXPECT_TRUE(engine->ports->outputOpen);
    EXPECT_EQ(engine->ports->selectedOutput.load(), 0);
    EXPECT_TRUE(device->isBackgroundThreadRunning("out-1"));
}

TEST_F(PortsFile, NamesThatDoNotMatchExactlyOrAreTooShortOpenNothing)
{
    // A listed two-character name, a case difference, a trailing blank, a prefix and an empty name
    // each open nothing.
    for (const auto& [input, output] : { std::pair<const char*, const char*> { "AB", "AB" }, { "myin", "myout" }, { "MyIn ", "MyOu" }, { "", "" } })
    {
        // The folder is cleared so that each case reads only its own file.
        settingsFolder().deleteRecursively();
        writeFileBytes(portsFilePath(), portFile(input, output, "NONE", "0"));
        auto engine = makeEngine();

        EXPECT_FALSE(engine->ports->inputOpen) << input;
        EXPECT_FALSE(engine->ports->outputOpen) << output;
        EXPECT_EQ(device->openInputCount() + device->openOutputCount(), 0) << input;
    }
}

TEST_F(PortsFile, TheDefaultNameIsComparedLikeAnyOther)
{
    // NONE is the default written on a fresh start, yet an input with exactly that name is opened.
    device->setInputs({ InMemoryMidiDevice::device("NONE", "in-none") });
    auto engine = makeEngine();
    EXPECT_TRUE(device->isInputStarted("in-none"));
    EXPECT_FALSE(engine->ports->outputOpen);
}

TEST_F(PortsFile, DamagedFilesKeepTheFieldsTheyCannotRead)
{
    struct Case
    {
        const char* name;
        Bytes content;
        std::vector<juce::String> expected;
        int flag;
    };
    // Each field needs its separators in order. Without 0x10 the output and third entry keep NONE,
    // while the flag between 0x11 and 0x12 is read. Without 0x11 the output is dropped as well. A
    // field takes the bytes up to its own separator, other separators included. The flag is
    // trimmed and read as an integer, or 0 when it is none.
    const std::vector<Case> cases {
        { "no separator", ascii("MyInput"), { "NONE", "NONE", "NONE", "0" }, 0 },
        { "input only", ascii("MyIn\x0F"), { "MyIn", "NONE", "NONE", "0" }, 0 },
        { "no 0x10", ascii("MyIn\x0FMyOut\x11" "5\x12"), { "MyIn", "NONE", "NONE", "5" }, 5 },
        { "no 0x11", ascii("MyIn\x0FMyOut\x10Third" "5\x12"), { "MyIn", "NONE", "NONE", "0" }, 0 },
        { "no 0x12", withoutLastByte(portFile("MyIn", "MyOut", "Third", "7")), { "MyIn", "MyOut", "Third", "0" }, 0 },
        { "0x10 before 0x0F", ascii("MyIn\x10Out\x0FThird\x11" "1\x12"), { "MyIn\x10Out", "NONE", "NONE", "1" }, 1 },
        { "0x12 before 0x11", ascii("MyIn\x0FMyOut\x10Th\x12" "1\x11"), { "MyIn", "MyOut", "Th\x12" "1", "0" }, 0 },
        { "sign and blanks", portFile("MyIn", "MyOut", "", " -3"), { "MyIn", "MyOut", "", "-3" }, -3 },
        { "not a number", portFile("MyIn", "MyOut", "x", "abc"), { "MyIn", "MyOut", "x", "0" }, 0 },
        { "two bytes", ascii("AB"), { "NONE", "NONE", "NONE", "0" }, 0 },
    };

    for (const auto& c : cases)
    {
        settingsFolder().deleteRecursively();
        writeFileBytes(portsFilePath(), c.content);
        auto engine = makeEngine();

        EXPECT_EQ(entries(*engine), c.expected) << c.name;
        EXPECT_EQ(engine->ports->sysExChunkFlag.load(), c.flag) << c.name;
    }
}

TEST_F(PortsFile, AFileOfTwoBytesOrFewerIsRewrittenFromTheCurrentValues)
{
    // Two bytes hold no separator, so the defaults stay and the file is written afresh from them.
    writeFileBytes(portsFilePath(), ascii("AB"));
    auto engine = makeEngine();
    EXPECT_EQ(fileBytes(portsFilePath()), portFile("NONE", "NONE", "NONE", "0"));
}

TEST_F(PortsFile, RewritingStoresTheChosenNamesAndTheChunkFlag)
{
    auto engine = makeEngine();
    engine->portNames.set(0, "MyIn");
    engine->portNames.set(1, "MyOut");
    engine->ports->sysExChunkFlag = 1;

    // loadPortsFile(1) writes the file from portNames and the chunk flag: NONE stays in the
    // untouched third entry and portNames[3] becomes the flag's text.
    engine->loadPortsFile(1);
    EXPECT_EQ(fileBytes(portsFilePath()), portFile("MyIn", "MyOut", "NONE", "1"));
    EXPECT_EQ(engine->portNames[3], "1");

    engine.reset();
    // A new engine reading the rewritten file opens both ports and takes the flag back.
    engine = makeEngine();
    EXPECT_TRUE(engine->ports->inputOpen);
    EXPECT_TRUE(engine->ports->outputOpen);
    EXPECT_EQ(engine->ports->sysExChunkFlag.load(), 1);
}

TEST_F(PortsFile, NamesBeyondAsciiSurviveTheRoundTrip)
{
    // The name holds a two-byte UTF-8 character, which must survive the save and the next read.
    const auto name = juce::String::fromUTF8("Ger\xc3\xa4t MIDI");
    device->setInputs({ InMemoryMidiDevice::device(name, "in-u") });

    auto engine = makeEngine();
    engine->portNames.set(0, name);
    engine->savePortsFile();
    engine.reset();

    engine = makeEngine();
    EXPECT_EQ(engine->portNames[0], name);
    EXPECT_TRUE(device->isInputStarted("in-u"));

    // A file holding one byte per character still reads.
    settingsFolder().deleteRecursively();
    // Here the same character is the single byte 0xE4. That is not valid UTF-8, so it is read as
    // U+00E4 and still gives the same name.
    writeFileBytes(portsFilePath(), ascii("Ger\xe4t MIDI\x0FNONE\x10NONE\x11" "0\x12"));
    engine = makeEngine();
    EXPECT_EQ(engine->portNames[0], name);
}

// Only strict UTF-8 is taken as it is: a name holding an overlong form ("A" in two bytes), which a
// JUCE string cannot hold safely, is read one byte per character, and names no device "ABC".
TEST_F(PortsFile, ANameInAnOverlongFormIsReadOneBytePerCharacter)
{
    device->setInputs({ InMemoryMidiDevice::device("ABC", "in-abc") });
    writeFileBytes(portsFilePath(), joined({ bytes({ 0xC1, 0x81 }), ascii("BC"), { 0x0F }, ascii("NONE"), { 0x10 },
                                             ascii("NONE"), { 0x11 }, ascii("0"), { 0x12 } }));

    auto engine = makeEngine();
    // 0xC1 and 0x81 become the two characters U+00C1 and U+0081 rather than one.
    const juce::juce_wchar expected[] = { 0xC1, 0x81, 'B', 'C', 0 };
    EXPECT_EQ(engine->portNames[0], juce::String(juce::CharPointer_UTF32(expected)));
    EXPECT_FALSE(device->isInputStarted("in-abc"));
}

// A damaged file may hold a long name that is no UTF-8, read one byte per character. Reading it
// takes linear time (the test's time-out guards against a hang while the engine is built).
TEST_F(PortsFile, AOneMebibyteNameOfOtherBytesIsReadWholeWhileTheEngineIsBuilt)
{
    // 1 << 20 = 1,048,576 bytes of 0xFF, none valid UTF-8, followed by the remaining fields with
    // an empty third entry.
    constexpr int longNameSize = 1 << 20;
    auto content = Bytes((size_t) longNameSize, 0xFF);
    const auto rest = joined({ { 0x0F }, ascii("MyOut"), { 0x10 }, { 0x11 }, ascii("0"), { 0x12 } });
    content.insert(content.end(), rest.begin(), rest.end());
    writeFileBytes(portsFilePath(), content);

    auto engine = makeEngine();

    const auto name = engine->portNames[0];
    ASSERT_EQ(name.length(), longNameSize);
    EXPECT_EQ(name.getLastCharacter(), (juce::juce_wchar) 0xFF);
    // Nothing but U+00FF.
    EXPECT_EQ(name.replaceCharacter((juce::juce_wchar) 0xFF, 'x'), juce::String::repeatedString("x", longNameSize));
    EXPECT_EQ(engine->portNames[1], "MyOut");
    // The long input name matches no device and opens nothing, yet the output after it still
    // opens.
    EXPECT_FALSE(engine->ports->inputOpen);
    EXPECT_TRUE(engine->ports->outputOpen);
}
