#include "device/HostParameter.h"

#include "device/VarnexAudioProcessor.h"
#include "model/ParameterValueText.h"
#include "model/ProgramConstants.h"
#include "model/formatProgramLocation.h"

#include <cmath>

// The processor's indexed parameter operations are JUCE's deprecated interface; they stay the
// processor's own entry points (the host reports and tests use them), so the warning is silenced here.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")

namespace
{
constexpr int pitchBendIndex = 315;

// Texts compare without case and without blanks, so "f:1 1 1" finds "F:1  1  1".
juce::String comparable(const juce::String& text)
{
    return text.removeCharacters(" \t\r\n").toLowerCase();
}

// A whole number with an optional sign and nothing else; false for any other text.
bool parseWholeNumber(const juce::String& text, int& result)
{
    const auto trimmed = text.trim();
    const auto digits = trimmed.startsWithChar('-') || trimmed.startsWithChar('+') ? trimmed.substring(1) : trimmed;
    if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly("0123456789"))
        return false;
    result = trimmed.getIntValue();
    return true;
}
} // namespace

HostParameter::HostParameter(VarnexAudioProcessor& owner, int index) : hostIndex(index), processor(owner)
{
    const auto& tables = processor.engine.tables;
    name = processor.getParameterName(index);

    if (index >= 0 && index < ParamTables::numHostParameters)
    {
        const int byte = tables.byteOfHostIndex[index];
        highest = juce::jmax(1, (int) tables.maximumValue[byte]);
        if (byte == ParamTables::programNumberByte)
        {
            kind = Kind::programNumber;
        }
        else
        {
            kind = Kind::programByte;
            displayType = tables.displayType[byte];
            // A fresh program's value; a byte stored beyond the range counts as the range's end.
            defaultValue = normalisedOf(juce::jmin((int) defaultProgram[(size_t) byte], highest));
        }
    }
    else
    {
        kind = Kind::channelValue;
        highest = index == pitchBendIndex ? 16383 : 127;
        // Pitch bend rests in the middle; every other controller value starts at 0.
        if (index == pitchBendIndex)
            defaultValue = normalisedOf(8192);
    }
}

float HostParameter::getValue() const
{
    return processor.getParameter(hostIndex);
}

void HostParameter::setValue(float newValue)
{
    processor.setParameter(hostIndex, newValue);
}

float HostParameter::getDefaultValue() const { return defaultValue; }
juce::String HostParameter::getLabel() const { return {}; }
int HostParameter::getNumSteps() const { return highest + 1; }
bool HostParameter::isDiscrete() const { return true; }

juce::String HostParameter::getName(int maximumStringLength) const
{
    return maximumStringLength > 0 ? name.substring(0, maximumStringLength) : name;
}

int HostParameter::wholeValueOf(float normalised) const
{
    if (std::isnan(normalised))
        return 0;
    const float product = (float) highest * juce::jlimit(0.0f, 1.0f, normalised);
    return juce::jlimit(0, highest, (int) std::nearbyint(product));
}

float HostParameter::normalisedOf(int wholeValue) const
{
    return juce::jlimit(0.0f, 1.0f, (float) wholeValue / (float) highest);
}

juce::String HostParameter::textOfWholeValue(int wholeValue) const
{
    switch (kind)
    {
        case Kind::programNumber:
            return formatProgramLocation(wholeValue / programsPerGroup, wholeValue % programsPerGroup);
        case Kind::programByte:
            return parameterValueText(displayType, wholeValue);
        case Kind::channelValue:
            break;
    }
    return juce::String(wholeValue);
}

juce::String HostParameter::getText(float normalisedValue, int maximumStringLength) const
{
    const auto text = textOfWholeValue(wholeValueOf(normalisedValue));
    return maximumStringLength > 0 ? text.substring(0, maximumStringLength) : text;
}

float HostParameter::getValueForText(const juce::String& text) const
{
    const auto wanted = comparable(text);
    if (wanted.isEmpty())
        return getValue();

    if (kind != Kind::channelValue)
        for (int value = 0; value <= highest; ++value)
            if (comparable(textOfWholeValue(value)) == wanted)
                return normalisedOf(value);

    int typed = 0;
    if (parseWholeNumber(text, typed))
        return normalisedOf(juce::jlimit(0, highest, typed));

    return getValue();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
