#pragma once

#include "controls/WidgetPainting.h"
#include "device/ProcessorTestSupport.h"
#include "panel/EditSurface.h"
#include "panel/EnvPanel.h"
#include "panel/KelCont.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <memory>
#include <stdexcept>
#include <vector>

// Colours of the stand-in pictures the panel tests give their controls, one per LED cell, so a
// sampled pixel tells which cell was drawn.
namespace PanelColours
{
inline const juce::Colour cap { 0xff505050 };
inline const juce::Colour redOff { 0xff400000 };
inline const juce::Colour redOn { 0xffff0000 };
inline const juce::Colour amberOff { 0xff404000 };
inline const juce::Colour amberOn { 0xffffc000 };
} // namespace PanelColours

// 30 x 30: red off, red on / amber off, amber on, each a solid 15 x 15 cell.
inline juce::Image standInLedCells()
{
    juce::Image image(juce::Image::ARGB, 30, 30, true);
    image.clear({ 0, 0, 15, 15 }, PanelColours::redOff);
    image.clear({ 15, 0, 15, 15 }, PanelColours::redOn);
    image.clear({ 0, 15, 15, 15 }, PanelColours::amberOff);
    image.clear({ 15, 15, 15, 15 }, PanelColours::amberOn);
    return image;
}

inline juce::Image standInCap()
{
    juce::Image image(juce::Image::ARGB, 52, 70, true);
    image.clear(image.getBounds(), PanelColours::cap);
    return image;
}

inline juce::MouseWheelDetails wheelBy(float deltaX, float deltaY)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaX = deltaX;
    wheel.deltaY = deltaY;
    return wheel;
}

// A processor on the in-memory device with "Synth Out" open and the panel's layout rows built, as
// the main editor has them.
class PanelTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        engine().tables.buildControlLayoutTable();
        connect();
        MessagePump::dispatchPending();
        host.clear();
    }

    void TearDown() override
    {
        MessagePump::dispatchPending();
        ProcessorTest::TearDown();
    }

    void setStored(int byte, int value)
    {
        const juce::ScopedLock sl(engine().lock);
        engine().programGroup->currentProgram[(size_t) byte] = (juce::uint8) value;
    }

    int stored(int byte)
    {
        const juce::ScopedLock sl(engine().lock);
        return engine().programGroup->currentProgram[(size_t) byte];
    }

    // A control for the byte as the edit surface sets one up, placed at (0, 0) with its layout
    // row's size and the stand-in pictures.
    std::unique_ptr<KelCont> makeControl(int byte)
    {
        auto control = std::make_unique<KelCont>(*processor);
        const auto& tables = engine().tables;
        control->index = byte;
        control->kind = (juce::uint16) tables.controlKind[byte];
        control->displayType = tables.displayType[byte];
        control->knobWidth = (juce::uint16) tables.controlWidth[byte];
        control->knobHeight = (juce::uint16) tables.controlHeight[byte];
        control->setBounds(0, 0, control->knobWidth, control->knobHeight);
        if (control->kind != KelCont::noControl && control->kind != 3)
        {
            control->ledImage = standInLedCells();
            control->capImage = standInCap();
        }
        return control;
    }

    // The value reports the host got for program byte `byte`, as byte values.
    std::vector<int> hostValuesOf(int byte)
    {
        const int hostIndex = engine().tables.hostIndexOfByte[byte];
        const float maximum = engine().tables.maximumValue[byte];
        std::vector<int> values;
        for (const auto& report : host.reports())
            if (report.kind == HostReport::value && report.index == hostIndex)
                values.push_back(juce::roundToInt(report.normalised * maximum));
        return values;
    }

    std::vector<Bytes> sentMidi() { return device->sentBytes(); }

    // The four controllers of a full NRPN of a program byte on channel 1.
    static std::vector<Bytes> fullNrpn(int byte, int value)
    {
        return { bytes({ 0xB0, 99, byte >> 7 }), bytes({ 0xB0, 98, byte & 0x7F }),
                 bytes({ 0xB0, 6, value >> 7 }), bytes({ 0xB0, 38, value & 0x7F }) };
    }
};

// The NRPN numbers selected by the controller pairs 99/98 of the messages, in order.
inline std::vector<int> selectedNrpnNumbers(const std::vector<Bytes>& sent)
{
    std::vector<int> numbers;
    int msb = -1;
    for (const auto& m : sent)
    {
        if (m.size() != 3 || (m[0] & 0xF0) != 0xB0)
            continue;
        if (m[1] == 99)
            msb = m[2];
        else if (m[1] == 98)
            numbers.push_back(msb * 128 + m[2]);
    }
    return numbers;
}

// A surface at the zoom, laid out as the panel host lays it out: its full size at that zoom.
inline std::unique_ptr<EditSurface> laidOutSurface(VarnexAudioProcessor& processor, float zoom)
{
    auto surface = std::make_unique<EditSurface>(processor, zoom);
    surface->setBounds(0, 0, ZoomScale::scaledBy(1764.0f, zoom), ZoomScale::scaledBy(330.0f, zoom));
    return surface;
}

// A main surface at zoom 1 and the editor's envelope panel, wired as the main editor wires them,
// with the eight envelope bytes (43..50) at 30.
class SurfaceWithEnvelopesTest : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        envelopes = std::make_unique<EnvPanel>(*processor);
        engine().ampEnvel = &envelopes->ampEnvel;
        engine().filterEnvel = &envelopes->filterEnvel;
        surface = laidOutSurface(*processor, 1.0f);
        for (int byte = 43; byte <= 50; ++byte)
            setStored(byte, 30);
    }

    void TearDown() override
    {
        surface.reset();
        envelopes.reset();
        PanelTest::TearDown();
    }

    KelCont& control(int byte)
    {
        for (auto* c : surface->controls)
            if (c->index == byte)
                return *c;
        throw std::runtime_error("no control");
    }

    std::unique_ptr<EnvPanel> envelopes;
    std::unique_ptr<EditSurface> surface;
};
