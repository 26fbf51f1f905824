#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VarnexAudioProcessor;

// One of the processor's 317 host parameters as hosts see it through JUCE's parameter objects:
// its value and its changes go through the processor's indexed operations (getParameter,
// setParameter), while texts, typed values, steps and defaults come from the tables, for any
// value a host asks about and not only the current one. Whole values map to the host's 0..1 as
// value / highest, where highest is the program byte's maximum, 399 for the program number,
// 16383 for pitch bend and 127 for the controllers, aftertouch and channel pressure; every
// parameter is stepped, one step per whole value.
//
// Everything but getValue and setValue is fixed when the parameter is built (the tables do not
// change), so hosts may ask from any thread.
class HostParameter : public juce::AudioProcessorParameter
{
public:
    HostParameter(VarnexAudioProcessor& processor, int index);

    float getValue() const override;
    void setValue(float newValue) override;
    float getDefaultValue() const override;
    juce::String getName(int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    // The text of the whole value that `normalisedValue` stands for: the value text of the byte's
    // display type, the program location, or the decimal value.
    juce::String getText(float normalisedValue, int maximumStringLength) const override;
    // The value of a typed text: the first whole value whose text it is (ignoring case and
    // blanks), else a typed whole number, clamped to the range; other text keeps the current value.
    float getValueForText(const juce::String& text) const override;

    // The whole value 0..highest that a normalised value stands for, rounded as setParameter
    // rounds it (nearest, halves to even, in single precision).
    int wholeValueOf(float normalised) const;
    float normalisedOf(int wholeValue) const;
    juce::String textOfWholeValue(int wholeValue) const;

    const int hostIndex;

private:
    enum class Kind
    {
        programNumber,
        programByte,
        channelValue
    };

    VarnexAudioProcessor& processor;
    Kind kind = Kind::channelValue;
    juce::String name;
    int highest = 127;
    unsigned int displayType = 0;
    float defaultValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HostParameter)
};
