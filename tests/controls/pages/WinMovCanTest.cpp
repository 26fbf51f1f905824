/*
 * Tests WinMovCan, a 70 by 22 strip holding two 53 by 17 caption pictures, one normal and one for
 * hovering. Mouse movement sets isHovered and repaints only when the flag changes. paint draws a
 * 16 by 17 piece of the normal picture, and while hovered it draws the same piece of the hover
 * picture over it. A press followed by a release anywhere reports code 122 to each listener,
 * newest first, just as a direct notifyListeners call does.
 */
#include "controls/pages/WinMovCan.h"

#include "controls/OnScreenWindow.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
struct LoggingListener : winToolListener
{
    LoggingListener(int listenerNumber, std::vector<std::pair<int, int>>& sharedLog)
        : number(listenerNumber), log(sharedLog)
    {
    }

    // Records which strip reported, then appends the listener's number and the code to the shared
    // log.
    void windowToolClicked(WinMovCan* strip, int code) override
    {
        source = strip;
        log.emplace_back(number, code);
    }

    int number;
    std::vector<std::pair<int, int>>& log;
    WinMovCan* source = nullptr;
};
} // namespace

TEST(WinMovCan, StartsAt70By22WithBothCaptionPictures)
{
    WinMovCan strip;

    EXPECT_EQ(strip.getBounds(), juce::Rectangle<int>(0, 0, 70, 22));
    EXPECT_FALSE(strip.isHovered);
    EXPECT_EQ(strip.pressCode, 122);
    EXPECT_EQ(strip.releaseCode, 122);
    EXPECT_EQ(strip.normalImage.getBounds(), juce::Rectangle<int>(0, 0, 53, 17));
    EXPECT_EQ(strip.hoverImage.getBounds(), juce::Rectangle<int>(0, 0, 53, 17));

    // The close icon, the part that is drawn, differs between the two.
    int differing = 0;
    // Only the first 16 columns are compared, since that is the piece paint draws. More than 50
    // differing pixels show the two pictures really differ there.
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 17; ++y)
            differing += strip.normalImage.getPixelAt(x, y) != strip.hoverImage.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 50);
}

TEST(WinMovCan, TheFirstMoveLightsTheIconAndRepaintsOnceLeavingPutsItOut)
{
    OnScreenWindow window(400, 300);
    WinMovCan strip;
    window.addAndMakeVisible(strip);
    window.repaints.clear();

    // All three moves are inside the strip, and only the first changes isHovered, so exactly one
    // repaint is recorded.
    for (const float x : { 3.0f, 8.0f, 40.0f })
        strip.mouseMove(MouseEvents::at(strip, x, 10.0f));
    EXPECT_TRUE(strip.isHovered);
    EXPECT_EQ(window.repaints.size(), 1u);

    // Leaving clears the flag and adds the second repaint.
    strip.mouseExit(MouseEvents::at(strip, 80.0f, 10.0f));
    EXPECT_FALSE(strip.isHovered);
    EXPECT_EQ(window.repaints.size(), 2u);
    // The strip is removed from the window by hand before both locals go out of scope.
    window.removeChildComponent(&strip);
}

TEST(WinMovCan, PaintsTheCloseIconAndTheLitOneOverItWhileHovered)
{
    WinMovCan strip;
    for (const bool hovered : { false, true })
    {
        strip.isHovered = hovered;
        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        strip.paint(g);

        ASSERT_EQ(recorder.images.size(), hovered ? 2u : 1u);
        for (const auto& image : recorder.images)
        {
            // Each image lands at (0, 2) and is drawn fully opaque.
            EXPECT_EQ(image.destination(), juce::Rectangle<float>(0.0f, 2.0f, 16.0f, 17.0f));
            EXPECT_EQ(image.image.getBounds(), juce::Rectangle<int>(0, 0, 16, 17));
            EXPECT_EQ(image.colour.getAlpha(), 255);
        }
        if (hovered)
        {
            // The second image drawn is taken from the hover picture.
            EXPECT_EQ(recorder.images[1].image.getPixelAt(8, 8), strip.hoverImage.getPixelAt(8, 8));
        }
    }
}

TEST(WinMovCan, AReleaseAnywhereAfterAPressReports122LastListenerFirst)
{
    WinMovCan strip;
    std::vector<std::pair<int, int>> log;
    LoggingListener a(1, log), b(2, log);
    strip.addListener(&a);
    strip.addListener(&b);
    // b is registered twice but still called once: the log holds one entry per listener, b first.
    strip.addListener(&b);

    // A right-button press and a drag far outside the strip report nothing until the release.
    strip.mouseDown(MouseEvents::at(strip, 5.0f, 5.0f, MouseEvents::rightButton));
    strip.mouseDrag(MouseEvents::at(strip, 300.0f, 200.0f));
    EXPECT_TRUE(log.empty());
    strip.mouseUp(MouseEvents::at(strip, 300.0f, 200.0f));

    EXPECT_EQ(log, (std::vector<std::pair<int, int>> { { 2, 122 }, { 1, 122 } }));
    EXPECT_EQ(a.source, &strip);

    // The library window reports its DONE button and Escape the same way.
    log.clear();
    strip.notifyListeners(122);
    EXPECT_EQ(log, (std::vector<std::pair<int, int>> { { 2, 122 }, { 1, 122 } }));
}
