#pragma once

#include "controls/widgets/KelLabel.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/RateSlider.h"
#include "panel/MenuRunner.h"

#include <array>
#include <memory>

class MidiCntrState;

// The "Latency settings:" box of the MIDI settings window: the host's sample rate, the delay
// slider and, when the host offers latency modes, the mode field (USER, SMALL, MEDIUM, LARGE).
// It edits a working copy of the engine's latency fields; its opener fills it (fillFrom) and
// listens to its change messages, on each of which it copies mode and delays back into the
// engine and the settings record. Message thread only.
class MIDI_Sync : public KelWidget, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int numDelays = 7;  // one per sample-rate index 0..5, then the USER delay
    static constexpr int userDelayIndex = 6;

    MIDI_Sync();
    ~MIDI_Sync() override;

    // The text of sample-rate index 0..5 ("44100 Hz" .. "192000 Hz"); empty for any other.
    static juce::String sampleRateText(int index);
    // "USER", "SMALL", "MEDIUM", "LARGE" for 400..403; empty for any other mode.
    static juce::String modeText(int mode);

    // Takes the engine's latency fields as the working copy and shows them: the rate text, the
    // mode field and the slider, which edits the USER delay when the host offers latency modes
    // and the delay of the current sample rate otherwise.
    void fillFrom(const MidiCntrState& engine);

    // The mode menu answered with m (400..403; 0 dismissed, other ids do nothing).
    void modeChosen(int m);

    void paint(juce::Graphics& g) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    std::unique_ptr<KelLabel> modeLabel;
    std::unique_ptr<KelLabel> rateLabel;
    std::unique_ptr<RateSlider> slider;
    std::unique_ptr<juce::Label> delayLabel;
    int latencyAvailable = 0;
    int mode = 0;
    // Which delay the slider edits: 0..5 a sample-rate index, 6 the USER delay.
    int rateIndex = 0;
    // Fixed at seven entries: a delay is only ever stored at its own index.
    std::array<int, numDelays> delays {};

    // Shows the mode menu; tests replace it.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    void setLabelText(KelLabel& label, const juce::String& text);
    void showDelayControls(bool show);
    void sliderMoved();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDI_Sync)
};
