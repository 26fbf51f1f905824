/*
 * Keeps a working copy of the engine's latency fields. fillFrom loads the copy and decides what is
 * visible; the mode menu (modeChosen) and the slider (sliderMoved) edit it. Every edit ends in
 * sendChangeMessage so the opener can copy mode and delays back. modeLabel starts hidden and is
 * shown only when the host offers latency modes. rateLabel's change messages reach
 * changeListenerCallback but do nothing there.
 */
#include "panel/MIDI_Sync.h"

#include "device/MidiCntrState.h"
#include "panel/LatencyMode.h"

namespace
{
// Shared look of the mode and rate fields: white text on a dark, framed, opaque background.
void styleField(KelLabel& label)
{
    label.fontName = "Arial";
    label.fontHeight = 12.0f;
    label.textColour = 0xffffffff;
    label.justification = juce::Justification::centred;
    label.frameMode = 2;
    label.backgroundColour = 0xff282828;
    label.frameColour = 0xff575757;
    label.setOpaque(true);
}
} // namespace

MIDI_Sync::MIDI_Sync()
    : modeLabel(std::make_unique<KelLabel>()),
      rateLabel(std::make_unique<KelLabel>()),
      slider(std::make_unique<RateSlider>()),
      delayLabel(std::make_unique<juce::Label>("delayLabel", "Delay:"))
{
    styleField(*modeLabel);
    modeLabel->setBounds(216, 30, 60, 14);
    addChildComponent(*modeLabel);

    styleField(*rateLabel);
    rateLabel->setBounds(76, 30, 60, 14);
    addAndMakeVisible(*rateLabel);

    slider->maximum = 1000.0f;
    slider->pixelsPerUnit = 0.164f;
    slider->setBounds(76, 50, 200, 18);
    addAndMakeVisible(*slider);

    delayLabel->setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    delayLabel->setJustificationType(juce::Justification::centredLeft);
    delayLabel->setColour(juce::Label::textColourId, juce::Colour(0xfff3f3f3));
    delayLabel->setEditable(false, false, false);
    delayLabel->setBounds(26, 48, 150, 24);
    addAndMakeVisible(*delayLabel);
    // Under the slider, which it overlaps.
    delayLabel->toBack();

    modeLabel->addChangeListener(this);
    rateLabel->addChangeListener(this);
    slider->addChangeListener(this);

    setSize(400, 200);
}

MIDI_Sync::~MIDI_Sync()
{
    modeLabel->removeChangeListener(this);
    rateLabel->removeChangeListener(this);
    slider->removeChangeListener(this);
}

juce::String MIDI_Sync::sampleRateText(int index)
{
    // Index i is the i-th supported rate from 44100 to 192000 Hz, and delays uses the same index
    // for that rate's delay.
    static const char* const texts[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    if (index < 0 || index >= 6)
        return {};
    return texts[index];
}

juce::String MIDI_Sync::modeText(int m)
{
    switch (m)
    {
        case latencyUser: return "USER";
        case latencySmall: return "SMALL";
        case latencyMedium: return "MEDIUM";
        case latencyLarge: return "LARGE";
        default: return {};
    }
}

void MIDI_Sync::setLabelText(KelLabel& label, const juce::String& text)
{
    if (label.text == text)
        return;
    label.text = text;
    label.repaint();
}

void MIDI_Sync::showDelayControls(bool show)
{
    slider->setVisible(show);
    delayLabel->setVisible(show);
}

void MIDI_Sync::fillFrom(const MidiCntrState& engine)
{
    // The rate text is taken from the engine's rate index before rateIndex may be switched to the
    // USER delay below.
    latencyAvailable = engine.hostNeedsLatency;
    mode = engine.latencyMode;
    rateIndex = engine.rateIndex;
    for (int i = 0; i < numDelays; ++i)
        delays[(size_t) i] = engine.rateDelays[(size_t) i];
    setLabelText(*rateLabel, sampleRateText(rateIndex));

    // Only the value 1 means the host offers modes. For example, with mode 401 rateIndex becomes
    // 6, the field reads "SMALL", and the slider and "Delay:" are hidden while still holding the
    // USER delay. Without modes, a rateIndex of 1 makes the slider show the 48000 Hz delay.
    if (latencyAvailable == 1)
    {
        rateIndex = userDelayIndex;
        modeLabel->setVisible(true);
        showDelayControls(mode == latencyUser);
        setLabelText(*modeLabel, modeText(mode));
    }
    else
    {
        modeLabel->setVisible(false);
        showDelayControls(true);
    }

    // setValue keeps the value within 0..maximum.
    slider->setValue(rateIndex >= 0 && rateIndex < numDelays ? delays[(size_t) rateIndex] : 0);
    repaint();
}

void MIDI_Sync::modeChosen(int m)
{
    // Covers the dismissed answer 0 as well: nothing is shown differently and no change message is
    // sent.
    if (m < latencyUser || m > latencyLarge)
        return;

    if (m == latencyUser)
    {
        // The user's delay stays as stored, and the slider comes back showing it.
        showDelayControls(true);
        if (rateIndex >= 0 && rateIndex < numDelays)
            slider->setValue(delays[(size_t) rateIndex]);
    }
    else
    {
        showDelayControls(false);
    }

    setLabelText(*modeLabel, modeText(m));
    mode = m;
    sendChangeMessage();
}

// The slider value is truncated to an int and stored at the delay it edits. When modes are on, any
// move also makes the working mode USER.
void MIDI_Sync::sliderMoved()
{
    if (rateIndex >= 0 && rateIndex < numDelays)
        delays[(size_t) rateIndex] = (int) slider->value;
    if (latencyAvailable == 1)
        mode = latencyUser;
    sendChangeMessage();
}

void MIDI_Sync::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xfff3f3f3));
    g.setFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    g.drawSingleLineText("Latency settings:", 20, 14);
    g.drawSingleLineText("S.Rate: ", 30, 41);
    // This caption sits beside the mode field, which is shown only under the same condition.
    if (latencyAvailable == 1)
        g.drawSingleLineText("Buffer Range: ", 145, 41);
}

void MIDI_Sync::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == modeLabel.get())
    {
        // Menu ids are the mode values themselves, 400..403, so modeChosen can take them directly.
        ParDes menu;
        for (int m = latencyUser; m <= latencyLarge; ++m)
            menu.addMenuItem(m, modeText(m));

        const juce::Component::SafePointer<MIDI_Sync> alive(this);
        menuRunner(menu, nullptr, [alive](int chosenId) {
            if (auto* box = alive.getComponent())
                box->modeChosen(chosenId);
        });
    }
    else if (source == slider.get())
    {
        sliderMoved();
    }
}
