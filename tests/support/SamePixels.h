#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstring>

// Two pictures of the same format and size whose pixels hold the same bytes (two null pictures
// count as the same).
inline bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData pixelsA(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB(b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp(pixelsA.getLinePointer(y), pixelsB.getLinePointer(y), (size_t) (a.getWidth() * pixelsA.pixelStride)) != 0)
            return false;
    return true;
}
