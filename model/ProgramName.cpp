/*
 * Writes and reads the 16 name bytes of a program inside a byte array, going between text and one
 * byte per character.
 */
#include "model/ProgramName.h"

#include "model/ProgramConstants.h"

juce::String writeProgramName(ByteArray& data, int base, const juce::String& text)
{
    // Cutting before padding yields exactly 16 characters, so the loop below never reads past the
    // text.
    auto padded = text.substring(0, nameLength);
    padded = padded.paddedRight(' ', nameLength);

    auto chars = padded.getCharPointer();

    for (int j = 0; j < nameLength; ++j)
    {
        const auto c = chars.getAndAdvance();
        const bool storable = c >= 0x14 && c <= 0x9F;
        writeByte(data, base + nameOffset + j, storable ? static_cast<uint8_t>(c) : uint8_t { 0x20 });
    }

    return padded;
}

juce::String readNameBytes(const ByteArray& data, int base)
{
    // One slot more than the name and zero-filled, so the text always ends in a 0 terminator.
    juce::juce_wchar chars[nameLength + 1] {};
    int count = 0;

    for (int j = 0; j < nameLength; ++j)
    {
        const auto index = static_cast<juce::int64>(base) + nameOffset + j;

        if (index < 0 || index >= static_cast<juce::int64>(data.size()))
            continue;

        if (const auto b = data[static_cast<size_t>(index)]; b != 0)
            chars[count++] = static_cast<juce::juce_wchar>(b);
    }

    return juce::String(juce::CharPointer_UTF32(chars));
}
