#pragma once

#include "device/SettingsFiles.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

#include <memory>

// A processor on an in-memory device with a fresh settings folder, whose ten groups hold
// programs named after their place ("G2 S17") without a category.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFolder().deleteRecursively();
        processor = std::make_unique<VarnexAudioProcessor>(std::make_shared<InMemoryMidiDevice>(), 0);
        for (int g = 0; g < MidiCntrState::numGroups; ++g)
            for (int s = 0; s < programsPerGroup; ++s)
            {
                engine().groups[g]->setSlotName(s, "G" + juce::String(g) + " S" + juce::String(s));
                engine().groups[g]->setSlotCategory(s, 0);
            }
        engine().drainEvents();
    }

    void TearDown() override
    {
        processor.reset();
        settingsFolder().deleteRecursively();
    }

    MidiCntrState& engine() { return processor->engine; }

    std::unique_ptr<VarnexAudioProcessor> processor;
};

// A press and a release in the middle of a widget, as a left click.
inline void click(juce::Component& widget, juce::ModifierKeys mods = MouseEvents::leftButton)
{
    const float x = (float) widget.getWidth() * 0.5f, y = (float) widget.getHeight() * 0.5f;
    widget.mouseDown(MouseEvents::at(widget, x, y, mods));
    widget.mouseUp(MouseEvents::at(widget, x, y, mods));
}
