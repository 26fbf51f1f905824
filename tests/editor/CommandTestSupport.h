#pragma once

#include "EditorTestSupport.h"

#include "library/ScopedFileDialogRunner.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

#include <functional>
#include <stdexcept>
#include <memory>
#include <vector>

// A main editor of 1000 x 644 on a processor whose synthesizer output is open, past its first
// opening (no About panel), whose menus are recorded instead of shown and whose file dialogs are
// answered by the test.
class EditorCommandTest : public MainEditorTest
{
protected:
    void SetUp() override
    {
        MainEditorTest::SetUp();
        runnerScope = std::make_unique<ScopedFileDialogRunner>(files);
        engine().aboutShown = true;
        main = buildMain();
        main->setSize(1000, 644);
        MessagePump::dispatchPending();
        main->menuRunner = menus.runner();
        engine().drainEvents();
        device->clearSent();
    }

    void TearDown() override
    {
        main.reset();
        MessagePump::dispatchPending();
        runnerScope.reset();
        MainEditorTest::TearDown();
    }

    ByteArray current()
    {
        const juce::ScopedLock sl(engine().lock);
        return engine().programGroup->currentProgram;
    }

    void setCurrent(const ByteArray& program)
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->setCurrentFromBlock(program);
    }

    ByteArray slotOf(int group, int slot)
    {
        const juce::ScopedLock sl(engine().lock);
        const auto& data = engine().groups[group]->data;
        return ByteArray(data.begin() + slot * 128, data.begin() + slot * 128 + 128);
    }

    // The events posted since the last call, without letting the editor's drain take them.
    std::vector<juce::int32> postedEvents()
    {
        const auto codes = engine().drainEvents();
        return { codes.begin(), codes.end() };
    }

    // A program of distinct bytes with the given name (16 characters at most).
    static ByteArray namedProgram(const juce::String& name, int seed)
    {
        ByteArray program(128);
        for (int i = 0; i < 128; ++i)
            program[(size_t) i] = (juce::uint8) ((i * 7 + seed) & 0x7F);
        const auto padded = name.paddedRight(' ', 16);
        for (int i = 0; i < 16; ++i)
            program[(size_t) (65 + i)] = (juce::uint8) padded[i];
        program[93] = 3;
        return program;
    }

    // A mouse press and release on a button, as the user clicks it.
    static void click(juce::Component& button)
    {
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
        button.mouseUp(MouseEvents::at(button, 5.0f, 5.0f));
    }

    AnsweringFileDialogRunner files;
    std::unique_ptr<ScopedFileDialogRunner> runnerScope;
    std::unique_ptr<MainComp> main;
    RecordingMenuRunner menus;
};
