#pragma once

#include "controls/OnScreenWindow.h"
#include "device/ProcessorTestSupport.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "editor/MainComp.h"
#include "support/MessagePump.h"

#include <memory>

// The command key as the platform prints it on its keys, in the shortcuts of menus and tooltips.
#if JUCE_MAC
inline const juce::String commandKeyName { "Cmd" };
#else
inline const juce::String commandKeyName { "Ctrl" };
#endif

// A real processor on the in-memory device, its synthesizer output open (so requests can be
// seen), with the main editor installed as the shell's content, as the plug-in entry does.
class MainEditorTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        connect();
        processor->mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
        {
            return std::make_unique<MainComp>(owner);
        };
    }

    void TearDown() override
    {
        shell.reset();
        onScreenWindow.reset();
        MessagePump::dispatchPending();
        ProcessorTest::TearDown();
    }

    // Opens the editor view as a host does: the shell with a main editor inside.
    MainComp& openEditor()
    {
        shell.reset();
        MessagePump::dispatchPending();
        shell.reset(dynamic_cast<VarnexAudioProcessorEditor*>(processor->createEditor()));
        return *dynamic_cast<MainComp*>(shell->mainComp.get());
    }

    void closeEditor()
    {
        shell.reset();
        MessagePump::dispatchPending();
    }

    // Puts the open editor on screen, as a host does when it attaches the view to its window.
    void showEditor()
    {
        onScreenWindow = std::make_unique<OnScreenWindow>(shell->getWidth(), shell->getHeight());
        onScreenWindow->addAndMakeVisible(*shell);
    }

    // A main editor built directly, without the shell; the engine is told it was built, as the
    // shell would after the construction returned.
    std::unique_ptr<MainComp> buildMain()
    {
        auto main = std::make_unique<MainComp>(*processor);
        engine().editorBuilt = true;
        return main;
    }

    void storeGeometry(int offset, int value) { engine().settings.setInt32(offset, value); }

    // The requests sent to the synthesizer that were globals requests (F0 01 32 0E F7).
    int globalsRequestsSent() const
    {
        int count = 0;
        for (const auto& message : device->sentBytes())
            if (message == std::vector<juce::uint8> { 0xF0, 0x01, 0x32, 0x0E, 0xF7 })
                ++count;
        return count;
    }

    std::unique_ptr<VarnexAudioProcessorEditor> shell;
    // The window of showEditor.
    std::unique_ptr<OnScreenWindow> onScreenWindow;
};
