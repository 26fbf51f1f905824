#include "device/PluginStateLayout.h"

juce::String bankStateHeader()
{
    return "Ph_5VarnexBank" "Version100";
}

juce::String programStateHeader()
{
    return "Ph_5VarnexSettings" "Version100";
}

void appendStringBytes(const juce::String& text, juce::MemoryBlock& block)
{
    for (auto character : text)
    {
        const auto byte = (juce::uint8) (character & 0xFF);
        block.append(&byte, 1);
    }
}

bool startsWithHeader(const void* data, int size, const juce::String& header)
{
    if (data == nullptr || size < header.length())
        return false;

    const auto* bytes = static_cast<const juce::uint8*>(data);
    int i = 0;
    for (auto character : header)
        if (bytes[i++] != (juce::uint8) (character & 0xFF))
            return false;
    return true;
}
