/*
 * Checks the pictures compiled into ArtworkData. Each must decode through PictureStore to the size
 * and alpha listed in expectedPictures, and no listed picture may be absent. Each must be an 8-bit
 * RGB or RGBA PNG whose every row uses filter 0. The knob-indicator and wheel filmstrips must keep
 * their ink inside the columns each frame is read from, with no frame repeating the one before.
 * rowFilters reads the PNG chunks and inflates them itself, because row filters are gone once a
 * picture is decoded.
 */
#include "look/KelResor.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace
{
// One table row: the decoded pixel size and whether the decoded image has an alpha channel.
struct PictureFormat
{
    int width, height;
    bool hasAlpha;
};

// Every picture compiled in, with the size and format its widget draws it at. A picture added
// to resources/artwork needs its row here.
const std::map<juce::String, PictureFormat> expectedPictures = {
    { "button_strip_16.png", { 100, 16, true } },
    { "button_strip_18.png", { 100, 18, true } },
    { "button_strip_22.png", { 100, 22, true } },
    { "wide_strip.png", { 1440, 78, true } },
    { "knob_indicator_strip.png", { 3655, 55, true } },
    { "knob_body_0.png", { 80, 80, true } },
    { "knob_body_1.png", { 80, 80, true } },
    { "knob_body_2.png", { 80, 80, true } },
    { "envelope_background.png", { 202, 76, true } },
    { "white_key_up.png", { 25, 152, false } },
    { "white_key_down.png", { 25, 152, false } },
    { "black_key_up.png", { 16, 100, true } },
    { "black_key_down.png", { 16, 100, true } },
    { "check_box_checked.png", { 20, 11, true } },
    { "check_box_unchecked.png", { 20, 11, true } },
    { "check_box_pressed.png", { 20, 11, true } },
    { "button_strip_20.png", { 100, 20, true } },
    { "led_strip.png", { 28, 9, true } },
    { "scroll_strip_horizontal.png", { 153, 18, true } },
    { "scroll_strip_vertical.png", { 16, 153, true } },
    { "rate_slider.png", { 200, 18, true } },
    { "rate_slider_ends_pressed.png", { 200, 18, true } },
    { "zoom_box.png", { 50, 14, true } },
    { "resize_corner.png", { 14, 14, true } },
    { "bar_background.png", { 2180, 184, false } },
    { "logo_prophet_5.png", { 300, 60, true } },
    { "logo_prophet_10.png", { 300, 60, true } },
    { "grid_row.png", { 240, 62, true } },
    { "grid_thumb.png", { 14, 31, true } },
    { "lcd_background.png", { 238, 64, false } },
    { "caption_icons.png", { 53, 17, true } },
    { "caption_icons_lit.png", { 53, 17, true } },
    { "about_prophet_5.png", { 512, 400, false } },
    { "about_prophet_10.png", { 512, 400, false } },
    { "wheel_well.png", { 81, 206, true } },
    { "wheel_filmstrip.png", { 1888, 200, true } },
    { "octave_strip.png", { 269, 18, false } },
    { "velocity_icon.png", { 27, 13, true } },
    { "button_cap_dark.png", { 52, 70, true } },
    { "button_cap_red.png", { 52, 70, true } },
    { "button_cap_light.png", { 52, 70, true } },
    { "led_cells.png", { 30, 30, true } },
    { "seven_segment_digits.png", { 24, 349, true } },
    { "location_display.png", { 160, 79, true } },
    { "close_icon.png", { 30, 30, true } },
    { "list_box.png", { 200, 18, true } },
    { "lamp_strip.png", { 40, 12, true } },
    { "library_button_body.png", { 200, 48, true } },
    { "library_button_cap.png", { 10, 48, true } },
    { "library_thumb.png", { 25, 43, true } },
};
} // namespace

TEST(ArtworkData, EveryPictureHasTheSizeAndFormatItsWidgetExpects)
{
    // Each picture found is erased from this copy, so whatever remains is listed but not compiled
    // in.
    std::map<juce::String, PictureFormat> unseen = expectedPictures;

    for (int i = 0; i < ArtworkData::namedResourceListSize; ++i)
    {
        const juce::String file = ArtworkData::originalFilenames[i];
        int size = 0;
        const char* data = ArtworkData::getNamedResource(ArtworkData::namedResourceList[i], size);
        const auto image = PictureStore::get(data, size);

        const auto row = expectedPictures.find(file);
        // The first compiled picture without a row stops the test before any size is compared.
        ASSERT_NE(row, expectedPictures.end()) << file << " is compiled in but has no expected format";
        ASSERT_TRUE(image.isValid()) << file;
        EXPECT_EQ(image.getWidth(), row->second.width) << file;
        EXPECT_EQ(image.getHeight(), row->second.height) << file;
        EXPECT_EQ(image.hasAlphaChannel(), row->second.hasAlpha) << file;
        unseen.erase(file);
    }

    for (const auto& missing : unseen)
        ADD_FAILURE() << missing.first << " is not compiled in";
}

namespace
{
// The row filters of a PNG file of 8-bit RGB or RGBA rows, in row order; empty for anything else.
std::vector<int> rowFilters(const char* data, int size)
{
    // Wraps the bytes without copying them; the 8-byte PNG signature is skipped unchecked.
    juce::MemoryInputStream file(data, (size_t) size, false);
    file.skipNextBytes(8);
    juce::MemoryBlock compressed;
    int width = 0, height = 0, bytesPerPixel = 0;
    // Each chunk is a big-endian length, four type bytes, the content and a four-byte CRC that is
    // not checked; chunks other than IHDR and IDAT are read and dropped.
    while (! file.isExhausted())
    {
        const int length = file.readIntBigEndian();
        char type[4];
        file.read(type, 4);
        juce::MemoryBlock content;
        file.readIntoMemoryBlock(content, length);
        file.skipNextBytes(4); // the checksum
        if (std::memcmp(type, "IHDR", 4) == 0)
        {
            juce::MemoryInputStream header(content, false);
            width = header.readIntBigEndian();
            height = header.readIntBigEndian();
            const int depth = header.readByte(), colour = header.readByte();
            // Only depth 8 with colour type 2 (3 bytes a pixel) or 6 (4 bytes) counts; any other
            // depth or type, a palette picture for instance, leaves 0 and the result is empty.
            bytesPerPixel = depth != 8 ? 0 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
        }
        else if (std::memcmp(type, "IDAT", 4) == 0)
        {
            // The compressed data may span several IDAT chunks, which together form one zlib
            // stream.
            compressed.append(content.getData(), content.getSize());
        }
    }

    juce::MemoryInputStream source(compressed, false);
    juce::GZIPDecompressorInputStream inflated(&source, false, juce::GZIPDecompressorInputStream::zlibFormat);
    juce::MemoryBlock rows;
    inflated.readIntoMemoryBlock(rows);
    // A row is one filter byte plus width times bytes per pixel. A 100-pixel RGBA strip has
    // 401-byte rows, so at height 16 it must inflate to exactly 6416 bytes or the result is empty.
    const size_t stride = 1 + (size_t) width * (size_t) bytesPerPixel;
    if (bytesPerPixel == 0 || rows.getSize() != stride * (size_t) height)
        return {};
    std::vector<int> filters;
    for (int y = 0; y < height; ++y)
        filters.push_back(static_cast<const juce::uint8*>(rows.getData())[stride * (size_t) y]);
    return filters;
}
} // namespace

TEST(ArtworkData, EveryPictureIsWrittenWithUnfilteredRows)
{
    // Undoing row filters was most of the time an editor's first open spent decoding (see
    // tools/make_artwork); a picture written by another writer would bring that back.
    for (int i = 0; i < ArtworkData::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = ArtworkData::getNamedResource(ArtworkData::namedResourceList[i], size);
        const auto filters = rowFilters(data, size);
        // An empty result fails, so every compiled picture must be 8-bit RGB or RGBA data that
        // inflates to the size its header gives.
        ASSERT_FALSE(filters.empty()) << ArtworkData::originalFilenames[i];
        EXPECT_EQ(std::count(filters.begin(), filters.end(), 0), (std::ptrdiff_t) filters.size())
            << ArtworkData::originalFilenames[i];
    }
}

TEST(ArtworkData, EachKnobIndicatorFrameLiesWhereTheKnobReadsIt)
{
    const auto strip = PictureStore::get(ArtworkData::knob_indicator_strip_png,
                                         ArtworkData::knob_indicator_strip_pngSize);
    ASSERT_EQ(strip.getWidth(), 3655);

    // Maps each of the 3655 columns to a frame, with -1 for none. Each of the 61 frames covers 56
    // columns from KelResor::indicatorSourceX(frame), and where frames overlap the later one wins.
    std::vector<int> frameOfColumn((size_t) strip.getWidth(), -1);
    for (int frame = 0; frame <= 60; ++frame)
        for (int x = KelResor::indicatorSourceX(frame); x < KelResor::indicatorSourceX(frame) + 56; ++x)
            frameOfColumn[(size_t) x] = frame;

    std::vector<int> inkOfFrame(61, 0);
    for (int x = 0; x < strip.getWidth(); ++x)
        for (int y = 0; y < strip.getHeight(); ++y)
            if (strip.getPixelAt(x, y).getAlpha() > 0)
            {
                // A pixel with any alpha in an unmapped column lies outside every frame the knob
                // reads, and stops the test at once.
                ASSERT_NE(frameOfColumn[(size_t) x], -1) << "drawn outside every frame at x " << x;
                ++inkOfFrame[(size_t) frameOfColumn[(size_t) x]];
            }

    // Every frame needs at least one pixel of ink.
    for (int frame = 0; frame <= 60; ++frame)
        EXPECT_GT(inkOfFrame[(size_t) frame], 0) << "frame " << frame << " is empty";

    // The pointer turns: no frame repeats the one before it.
    for (int frame = 1; frame <= 60; ++frame)
    {
        bool differs = false;
        // Compares the 56 columns of a frame with those of the frame before, stopping at the first
        // pixel that differs.
        for (int x = 0; x < 56 && !differs; ++x)
            for (int y = 0; y < strip.getHeight() && !differs; ++y)
                differs = strip.getPixelAt(KelResor::indicatorSourceX(frame) + x, y)
                          != strip.getPixelAt(KelResor::indicatorSourceX(frame - 1) + x, y);
        EXPECT_TRUE(differs) << "frame " << frame << " repeats frame " << frame - 1;
    }
}

TEST(ArtworkData, EachWheelFrameLiesWithinTheColumnsTheWheelReads)
{
    const auto strip = PictureStore::get(ArtworkData::wheel_filmstrip_png, ArtworkData::wheel_filmstrip_pngSize);
    // Frame f starts at f * 54 and is 55 columns wide, so its last column is frame f + 1's first:
    // frame 0 covers 0 to 54 and frame 1 covers 54 to 108. Frame 33 ends before 33 * 54 + 55 =
    // 1837.
    constexpr int frames = 34, pitch = 54, width = 55;
    ASSERT_GE(strip.getWidth(), (frames - 1) * pitch + width) << "the last frame, 33, must fit";

    // Frames overlap by one column; ink there would show in two frames.
    for (int x = 0; x < strip.getWidth(); ++x)
    {
        const int inFrame = x % pitch;
        // Columns 54, 108 and so on are the shared ones; column 0 belongs to frame 0 alone and is
        // not checked.
        const bool shared = inFrame == 0 && x > 0;
        // Columns from 1837 onward lie past the last frame and must be transparent too.
        const bool beyond = x >= (frames - 1) * pitch + width;
        if (!shared && !beyond)
            continue;
        for (int y = 0; y < strip.getHeight(); ++y)
            ASSERT_EQ(strip.getPixelAt(x, y).getAlpha(), 0) << "ink at x " << x;
    }

    // The wheel turns: no frame repeats the one before it.
    for (int frame = 1; frame < frames; ++frame)
    {
        bool differs = false;
        for (int x = 0; x < width && !differs; ++x)
            for (int y = 0; y < strip.getHeight() && !differs; ++y)
                differs = strip.getPixelAt(frame * pitch + x, y) != strip.getPixelAt((frame - 1) * pitch + x, y);
        EXPECT_TRUE(differs) << "frame " << frame << " repeats frame " << frame - 1;
    }
}
