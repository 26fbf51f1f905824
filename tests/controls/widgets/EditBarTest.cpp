/*
 * Checks the edit bar: its empty start state, and where it places the model logo relative to the
 * program display, the envelope panel and its right end. It also checks that destroying the bar
 * deletes its children, and that the two compiled-in logo pictures differ. Pictures come from
 * PictureStore using ArtworkData blobs, and the logo helper picks one of the two by a flag. Paint
 * output is captured with RecordingGraphics so that image destinations and fill colours can be
 * compared.
 */
#include "controls/widgets/EditBar.h"

#include "look/PictureStore.h"
#include "support/RecordingGraphics.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// Returns one of the two logo pictures, chosen by the flag; the placement test uses the false one.
juce::Image logo(bool tenVoices)
{
    return tenVoices ? PictureStore::get(ArtworkData::logo_prophet_10_png, ArtworkData::logo_prophet_10_pngSize)
                     : PictureStore::get(ArtworkData::logo_prophet_5_png, ArtworkData::logo_prophet_5_pngSize);
}
} // namespace

TEST(EditBar, StartsWithoutChildrenOrImages)
{
    EditBar bar;

    EXPECT_EQ(bar.getNumChildComponents(), 0);
    EXPECT_EQ(bar.programDisplay, nullptr);
    EXPECT_EQ(bar.envelopeButton, nullptr);
    EXPECT_EQ(bar.envelopePanel, nullptr);
    EXPECT_FALSE(bar.logoImage.isValid());
    EXPECT_FALSE(bar.backgroundImage.isValid());
    EXPECT_EQ(bar.displayPosition, juce::Point<int>(16, 24));
}

TEST(EditBar, TheLogoFollowsTheDisplayOrTheVisibleEnvelopePanelButStaysWithin320OfTheRightEnd)
{
    struct Case
    {
        int width;
        bool withDisplay, panelVisible;
        float logoX;
    };
    // The logo x is the larger of width - 320 and an anchor. The anchor is the visible panel's
    // right edge (220 + 500 = 720), or else the display's right edge plus 10 (16 + 200 + 10 =
    // 226), or 10 when there is no display.
    const Case cases[] = {
        { 800, true, false, 480.0f },  // max(480, 216 + 10)
        { 400, true, false, 226.0f },  // max(80, 226)
        { 800, true, true, 720.0f },   // the panel ends at 720
        { 1200, true, true, 880.0f },  // max(880, 720)
        { 200, false, false, 10.0f },  // no display: max(-120, 0 + 10)
    };

    for (const auto& c : cases)
    {
        EditBar bar;
        bar.setBounds(0, 0, c.width, 100);
        bar.backgroundImage = PictureStore::get(ArtworkData::bar_background_png, ArtworkData::bar_background_pngSize);
        bar.logoImage = logo(false);
        if (c.withDisplay)
        {
            bar.programDisplay = new LCD_Comp(nullptr, true);
            bar.programDisplay->setBounds(bar.displayPosition.x, bar.displayPosition.y, 200, 48);
            bar.addAndMakeVisible(bar.programDisplay);
        }
        bar.envelopePanel = new juce::Component();
        bar.envelopePanel->setBounds(220, 4, 500, 100);
        // addChildComponent adds the panel hidden; setVisible then applies the case's visibility,
        // which decides whether the panel anchors the logo.
        bar.addChildComponent(bar.envelopePanel);
        bar.envelopePanel->setVisible(c.panelVisible);

        RecordingGraphics recorder;
        juce::Graphics g(recorder);
        bar.paint(g);

        // Two images: the background stretched over the whole bar, then the logo at its own 300 by
        // 60 size at y 20, fully opaque.
        ASSERT_EQ(recorder.images.size(), 2u);
        EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, (float) c.width, 100.0f));
        EXPECT_EQ(recorder.images[1].destination(), juce::Rectangle<float>(c.logoX, 20.0f, 300.0f, 60.0f))
            << "width " << c.width;
        EXPECT_EQ(recorder.images[1].colour.getAlpha(), 255);
        EXPECT_EQ(recorder.fills.at(0).colour, juce::Colour(0x66010101));
        EXPECT_EQ(recorder.fills.at(1).colour, juce::Colour(0xff010101));
        EXPECT_EQ(recorder.fills.at(2).colour, juce::Colour(0xff050505));
    }
}

TEST(EditBar, DeletesEveryChildWhenItGoes)
{
    auto bar = std::make_unique<EditBar>();
    bar->programDisplay = new LCD_Comp(nullptr, true);
    bar->envelopePanel = new juce::Component();
    bar->envelopeButton = new KelBut("ENVELOPES", 818, 2);
    // SafePointers read null once their component is deleted, so deletion can be checked after the
    // bar is gone.
    juce::Component::SafePointer<juce::Component> display(bar->programDisplay), panel(bar->envelopePanel),
        button(bar->envelopeButton);
    bar->addAndMakeVisible(bar->programDisplay);
    // The panel is added hidden, so the test also covers deletion of a child that is not visible.
    bar->addChildComponent(bar->envelopePanel);
    bar->addAndMakeVisible(bar->envelopeButton);

    bar.reset();

    EXPECT_EQ(display, nullptr);
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(button, nullptr);
}

TEST(EditBar, TheTwoModelLogosAreLetteredDifferently)
{
    const auto five = logo(false);
    const auto ten = logo(true);
    ASSERT_EQ(five.getBounds(), juce::Rectangle<int>(0, 0, 300, 60));
    ASSERT_EQ(ten.getBounds(), juce::Rectangle<int>(0, 0, 300, 60));

    // A pixel counts as lit when it is mostly opaque and bright.
    const auto lit = [](juce::Colour p) { return p.getAlpha() > 0x80 && p.getBrightness() > 0.5f; };
    int litFive = 0, litTen = 0, differing = 0;
    for (int x = 0; x < 300; ++x)
        for (int y = 0; y < 60; ++y)
        {
            litFive += lit(five.getPixelAt(x, y)) ? 1 : 0;
            litTen += lit(ten.getPixelAt(x, y)) ? 1 : 0;
            differing += lit(five.getPixelAt(x, y)) != lit(ten.getPixelAt(x, y)) ? 1 : 0;
        }
    // Each logo must carry real lettering, over 1000 lit pixels of 300 × 60 = 18000, and at least
    // 500 pixels must differ, so the two pictures are neither blank nor the same.
    EXPECT_GT(litFive, 1000);
    EXPECT_GT(litTen, 1000);
    EXPECT_GT(differing, 500);
}
