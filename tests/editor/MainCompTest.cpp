/*
 * Tests of the main editor's ties to its processor: it registers as a state listener for its
 * lifetime, and events posted from another thread reach it only when the message thread runs. The
 * tests also cover filling the processor's editor shell and announcing layout changes only after
 * the engine marks the editor built. The fixture wipes the settings folder and builds a processor
 * on an in-memory MIDI device, with a factory that makes MainComp the shell's content.
 */
#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "editor/MainComp.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class MainCompTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wiping the folder both before and after keeps any test from reading files an earlier one
        // left.
        settingsFolder().deleteRecursively();
        processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<InMemoryMidiDevice>(), 0);
        processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
        {
            return std::make_unique<MainComp>(owner);
        };
    }

    void TearDown() override
    {
        processor.reset();
        settingsFolder().deleteRecursively();
    }

    MidiCntrState& engine() { return processor->engine; }

    std::unique_ptr<VarnexAudioProcessor> processor;
};

// Counts change broadcasts, which is how MainComp announces a layout of its own.
class ChangeCounter : public juce::ChangeListener
{
public:
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F(MainCompTest, ListensToTheEngineWhileItLives)
{
    auto main = std::make_unique<MainComp>(*processor);
    EXPECT_EQ(main->processor, processor.get());
    EXPECT_TRUE(engine().stateListeners.contains(main.get()));

    auto* address = main.get();
    main.reset();
    EXPECT_FALSE(engine().stateListeners.contains(address));
    // Posting after the editor is deleted checks that the removed listener is no longer called.
    engine().postEvent(EventCode::currentProgramChanged); // reaches no deleted window
    MessagePump::dispatchPending();
}

TEST_F(MainCompTest, TakesEventsPostedOnAnyThreadOnTheMessageThread)
{
    MainComp main(*processor);
    // Dispatching first leaves the queue holding only the two events the other thread posts.
    MessagePump::dispatchPending(); // what the opening posted
    std::thread audioThread([this]
    {
        engine().postEvent(EventCode::noteOn(60, 100));
        engine().postEvent(EventCode::currentProgramChanged);
    });
    audioThread.join();
    // Events posted off the message thread wait in the engine's queue until the message thread
    // pumps.
    EXPECT_EQ(engine().eventQueue.size(), 2);

    MessagePump::dispatchPending();
    EXPECT_EQ(engine().eventQueue.size(), 0);
}

TEST_F(MainCompTest, FillsTheShellAndTheShellFollowsItsWidth)
{
    engine().settings.setInt32(SettingsBlock::editorWidth, 1000);
    engine().settings.setInt32(SettingsBlock::editorHeight, 500);
    // createEditor hands back a raw pointer, which the unique_ptr takes over so the shell is
    // deleted at the end of the test.
    std::unique_ptr<VarnexAudioProcessorEditor> shell(dynamic_cast<VarnexAudioProcessorEditor*>(processor->createEditor()));
    ASSERT_NE(shell, nullptr);

    auto* main = dynamic_cast<MainComp*>(shell->mainComp.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->getBounds(), shell->getLocalBounds());
    EXPECT_EQ(shell->getBounds().getWidth(), 1000);

    main->setSize(1300, 500); // a layout of its own: it announces it, the shell takes the width
    MessagePump::dispatchPending();
    EXPECT_EQ(shell->getWidth(), 1300);
    EXPECT_EQ(shell->getHeight(), 500);
}

TEST_F(MainCompTest, AnnouncesNoLayoutWhileTheFirstMainEditorIsBeingBuilt)
{
    MainComp main(*processor);
    ChangeCounter counter;
    main.addChangeListener(&counter);

    // Before editorBuilt is set, a resize announces nothing. After it is set, one resize gives
    // exactly one broadcast.
    main.setSize(400, 300);
    MessagePump::dispatchPending();
    EXPECT_EQ(counter.count, 0);

    engine().editorBuilt = true;
    main.setSize(500, 300);
    MessagePump::dispatchPending();
    EXPECT_EQ(counter.count, 1);
    main.removeChangeListener(&counter);
}
