#include "look/KelResor.h"

#include "look/PictureStore.h"
#include "look/ZoomScale.h"

#include <ArtworkData.h>

#include <iterator>

namespace
{
// n / 2 rounded toward zero, as the knob's layout is defined.
int half(int n) noexcept
{
    return n / 2;
}

struct Picture
{
    const char* data;
    int size;
};

// Slot by slot. Nothing draws the wide strip of slot 0, so nothing decodes it either.
const Picture slotPictures[10] = {
    { nullptr, 0 },
    { ArtworkData::knob_indicator_strip_png, ArtworkData::knob_indicator_strip_pngSize },
    { ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize },
    { ArtworkData::knob_body_1_png, ArtworkData::knob_body_1_pngSize },
    { ArtworkData::knob_body_2_png, ArtworkData::knob_body_2_pngSize },
    { ArtworkData::envelope_background_png, ArtworkData::envelope_background_pngSize },
    { ArtworkData::white_key_up_png, ArtworkData::white_key_up_pngSize },
    { ArtworkData::white_key_down_png, ArtworkData::white_key_down_pngSize },
    { ArtworkData::black_key_up_png, ArtworkData::black_key_up_pngSize },
    { ArtworkData::black_key_down_png, ArtworkData::black_key_down_pngSize },
};
} // namespace

KelResor::KelResor() = default;

KelResor::~KelResor() = default;

void KelResor::loadPictures()
{
    for (size_t slot = 0; slot < std::size(slotPictures); ++slot)
        if (slotPictures[slot].data != nullptr)
            images[slot] = PictureStore::get(slotPictures[slot].data, slotPictures[slot].size);
}

void KelResor::drawKnob(juce::Graphics& g, int width, int frame, int kind, float zoom) const
{
    const auto at = [zoom](int designValue) { return ZoomScale::scaledBy((float) designValue, zoom); };

    // The colour's alpha is the opacity the body is drawn with.
    g.setColour(juce::Colour(0xbb000000));
    switch (kind)
    {
        case 0:
            g.drawImage(images[2], at(half(width - 50)), 0, at(50), at(50), 16, 10, 50, 50);
            break;
        case 1:
            g.drawImage(images[3], at(half(width - 50)), 0, at(50), at(48), 16, 10, 50, 48);
            break;
        case 2:
            g.drawImage(images[4], at(half(width - 70)), 0, at(70), at(60), 6, 10, 70, 60);
            break;
        default:
            break;
    }

    const int a = half(width - 38);
    g.setColour(juce::Colour(0x88000000));
    g.fillEllipse((float) (a + 7) * zoom, 17.0f * zoom, 30.0f * zoom, 30.0f * zoom);

    // The strip is 55 pixels high: the 56-pixel source is clipped to it, and the last row of the
    // destination stays empty.
    g.setColour(juce::Colour(0xff000000));
    g.drawImage(images[1], at(a), at(10), at(56), at(56), indicatorSourceX(frame), 0, 56, 56);
}
