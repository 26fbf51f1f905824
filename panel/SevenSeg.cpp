/*
 * Draws a three-digit location display from the engine's current group and slot, reading both
 * atomics on every paint, and sends a change message on any click. Digits are cut from a vertical
 * strip image and drawn over a background image that is stretched to the component.
 */
#include "panel/SevenSeg.h"

#include "device/VarnexAudioProcessor.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

namespace
{
constexpr int digitWidth = 24, digitHeight = 33, digitPitch = 35;
constexpr int digitX[3] = { 2, 25, 48 };
constexpr int digitY = 4;
constexpr int backgroundWidth = 144, backgroundHeight = 70;

// A digit 0..9; anything else (a location the engine never holds) shows as 0 rather than reading
// outside the strip.
int shownDigit(int d) noexcept
{
    return d >= 0 && d <= 9 ? d : 0;
}

int nonNegativeModulo(int a, int b) noexcept
{
    const int r = a % b;
    return r < 0 ? r + b : r;
}
} // namespace

SevenSeg::SevenSeg(VarnexAudioProcessor& owner)
    : processor(owner),
      digitStrip(PictureStore::get(ArtworkData::seven_segment_digits_png, ArtworkData::seven_segment_digits_pngSize)),
      displayBackground(PictureStore::get(ArtworkData::location_display_png, ArtworkData::location_display_pngSize))
{
}

SevenSeg::~SevenSeg() = default;

// The group wraps into 1..5, a negative slot counts as 0, and the slot is split into bank slot / 8
// + 1 and program slot % 8 + 1. For example, group -1 and slot 13 give 5, 2 and 6. Slot 80 gives
// bank 11, which shownDigit draws as 0.
SevenSeg::Digits SevenSeg::digitsFor(int group, int slot) noexcept
{
    const int s = juce::jmax(0, slot);
    return { nonNegativeModulo(group, 5) + 1, s / 8 + 1, s % 8 + 1 };
}

void SevenSeg::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    g.drawImage(displayBackground, 0, 0, getWidth(), getHeight(), 0, 0, backgroundWidth, backgroundHeight);

    const auto d = digitsFor(processor.engine.currentGroup.load(), processor.engine.currentSlot.load());
    const int digits[3] = { d.group, d.bank, d.program };
    // Destination sizes are scaled, but source rows are not. Digit d starts at row 35·d + 1, so
    // digit 3 reads rows 106..138 of the strip.
    for (int k = 0; k < 3; ++k)
        g.drawImage(digitStrip, scaled((float) digitX[k]), scaled((float) digitY), scaled((float) digitWidth),
                    scaled((float) digitHeight), 0, digitPitch * shownDigit(digits[k]) + 1, digitWidth, digitHeight);
}

void SevenSeg::mouseDown(const juce::MouseEvent&)
{
    sendChangeMessage();
}
