#include "library/PresetFileFormat.h"

#include "device/PluginStateLayout.h"

namespace PresetFileFormat
{
namespace
{
bool hasHeader(const void* data, size_t size, const juce::String& header)
{
    // Only the header is compared, so the length handed on need not exceed it.
    return data != nullptr && size >= (size_t) header.length() && startsWithHeader(data, header.length(), header);
}
} // namespace

bool isPresetFile(const void* data, size_t size)
{
    return size >= (size_t) PluginStateLayout::programStateSize && hasHeader(data, size, programStateHeader());
}

bool isBankFile(const void* data, size_t size)
{
    // The 40 programs are what the processor's bank reader needs at least.
    return size >= (size_t) PluginStateLayout::bankCurrentProgramOffset && hasHeader(data, size, bankStateHeader());
}

juce::String presetFileRefusal(const void* data, size_t size)
{
    if (isPresetFile(data, size))
        return {};
    if (! hasHeader(data, size, programStateHeader()))
        return "This file is not a preset file.";
    return "This preset file is damaged (" + juce::String((juce::int64) size) + " bytes).";
}

juce::String bankFileRefusal(const void* data, size_t size)
{
    if (isBankFile(data, size))
        return {};
    if (! hasHeader(data, size, bankStateHeader()))
        return "This file is not a preset bank file.";
    return "This preset bank file is damaged (" + juce::String((juce::int64) size) + " bytes).";
}
} // namespace PresetFileFormat
