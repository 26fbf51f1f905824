#pragma once

#include "device/MidiCntrState.h"
#include "device/SettingsFiles.h"
#include "look/PictureStore.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"
#include "support/RecordingMenuRunner.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using Bytes = std::vector<juce::uint8>;

// An engine on an in-memory device that lists "Synth In" and "Synth Out", with the output open
// and nothing recorded yet, in a fresh settings folder.
class SettingsEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settingsFolder().deleteRecursively();
        device->setInputs({ InMemoryMidiDevice::device("Synth In", "in-1") });
        device->setOutputs({ InMemoryMidiDevice::device("Synth Out", "out-1") });
        engine = std::make_unique<MidiCntrState>(device, 0);
        engine->ports->updateDeviceList(false);
        ASSERT_TRUE(engine->openDevice(false, 0));
        // The knobs' pictures, which each main editor puts into the engine's artwork set.
        engine->artwork.images[1] = PictureStore::get(ArtworkData::knob_indicator_strip_png,
                                                      ArtworkData::knob_indicator_strip_pngSize);
        engine->artwork.images[2] = PictureStore::get(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
        device->clearSent();
    }

    void TearDown() override
    {
        engine.reset();
        settingsFolder().deleteRecursively();
    }

    std::vector<Bytes> sent() const { return device->sentBytes(); }

    std::shared_ptr<InMemoryMidiDevice> device = std::make_shared<InMemoryMidiDevice>();
    std::unique_ptr<MidiCntrState> engine;
};

// The four controllers of an NRPN on channel 1.
inline std::vector<Bytes> nrpnMessages(int number, int value)
{
    return { { 0xB0, 99, (juce::uint8) (number / 128) },
             { 0xB0, 98, (juce::uint8) (number % 128) },
             { 0xB0, 6, (juce::uint8) (value / 128) },
             { 0xB0, 38, (juce::uint8) (value % 128) } };
}

// The text drawn inside the area, one line per baseline, top to bottom.
inline juce::String textIn(const RecordingGraphics& recorder, juce::Rectangle<float> area)
{
    std::set<float> baselines;
    for (const auto& glyph : recorder.glyphs)
        if (area.contains(glyph.origin))
            baselines.insert(glyph.origin.y);

    juce::StringArray lines;
    for (float y : baselines)
        lines.add(recorder.textOnBaseline(y, area.getX(), area.getRight()));
    return lines.joinIntoString("\n");
}

inline std::unique_ptr<RecordingGraphics> recordPaintOf(juce::Component& component)
{
    auto recorder = std::make_unique<RecordingGraphics>();
    juce::Graphics g(*recorder);
    component.paint(g);
    return recorder;
}

// A press and a release at (x, y) of the component.
inline void clickAt(juce::Component& component, float x, float y,
                    juce::ModifierKeys mods = MouseEvents::leftButton)
{
    component.mouseDown(MouseEvents::at(component, x, y, mods));
    component.mouseUp(MouseEvents::at(component, x, y, mods));
}
