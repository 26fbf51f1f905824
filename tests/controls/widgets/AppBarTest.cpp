/*
 * Checks the application bar's empty start state, that destroying it deletes every child it holds
 * exactly once, and how it paints its background. The deletion test gives the bar the children an
 * owner would add: a nine-button KelBut row, one extra button, a settings button and a channel
 * label. It watches each through a SafePointer, which reads null once its component is destroyed.
 */
#include "controls/widgets/AppBar.h"

#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <memory>

TEST(AppBar, StartsWithoutChildrenAndWithTheBarBackground)
{
    AppBar bar;

    EXPECT_EQ(bar.getNumChildComponents(), 0);
    EXPECT_TRUE(bar.buttons.isEmpty());
    EXPECT_TRUE(bar.extraButtons.isEmpty());
    EXPECT_EQ(bar.settingsButton, nullptr);
    EXPECT_EQ(bar.channelLabel, nullptr);
    // The background picture is 2180 by 184 with no alpha channel, so it always paints opaque.
    EXPECT_EQ(bar.backgroundImage.getBounds(), juce::Rectangle<int>(0, 0, 2180, 184));
    EXPECT_FALSE(bar.backgroundImage.hasAlphaChannel());
    // These indices pick entries out of the buttons array; the deletion test checks that sendIndex
    // and modelIndex land on its SEND and MODEL buttons.
    EXPECT_EQ(bar.fileIndex, 1);
    EXPECT_EQ(bar.editIndex, 2);
    EXPECT_EQ(bar.sendIndex, 5);
    EXPECT_EQ(bar.modelIndex, 8);
}

TEST(AppBar, DeletesItsButtonsAndEveryOtherChildOnce)
{
    auto bar = std::make_unique<AppBar>();
    // SafePointers let the test check for deletion afterwards without reading freed memory.
    std::vector<juce::Component::SafePointer<juce::Component>> made;

    const char* labels[] = { "BANKS", "FILE", "EDIT", "MIDI", "PARAM", "SEND", "RECV", "WRITE", "MODEL" };
    const int ids[] = { 99, 75, 73, 77, 777, 701, 71, 969, 808 };
    for (int i = 0; i < 9; ++i)
    {
        auto* button = bar->buttons.add(new KelBut(labels[i], ids[i], 2));
        // The first argument moves 54 pixels per button from 40, so the third button, i = 2, gets
        // 148.
        button->setButtonImage(40 + 54 * i, 3, 50, 16);
        button->setBounds(button->homeBounds);
        bar->addAndMakeVisible(button);
        made.emplace_back(button);
    }
    auto* extra = bar->extraButtons.add(new KelBut("EXTRA", 5, 2));
    bar->addAndMakeVisible(extra);
    made.emplace_back(extra);
    bar->settingsButton = new AppSetBarBut();
    bar->addAndMakeVisible(bar->settingsButton);
    made.emplace_back(bar->settingsButton);
    bar->channelLabel = new KelLabel();
    bar->addAndMakeVisible(bar->channelLabel);
    made.emplace_back(bar->channelLabel);

    EXPECT_EQ(bar->buttons[bar->sendIndex]->buttonId, 701);
    EXPECT_EQ(bar->buttons[bar->modelIndex]->buttonId, 808);

    // Every SafePointer in made must read null after this, including those for the settings button
    // and the label that the bar holds in raw pointer fields.
    bar.reset();

    for (const auto& child : made)
        EXPECT_EQ(child, nullptr);
}

TEST(AppBar, PaintsTheScaledBackgroundDarkenedWithALowerEdge)
{
    AppBar bar;
    bar.setBounds(0, 0, 1024, 24);
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    bar.paint(g);

    ASSERT_EQ(recorder.images.size(), 1u);
    EXPECT_EQ(recorder.images[0].destination(), juce::Rectangle<float>(0.0f, 0.0f, 1024.0f, 24.0f));
    // Full alpha means the picture is drawn without extra opacity; the darkening comes from the
    // first fill instead.
    EXPECT_EQ(recorder.images[0].colour.getAlpha(), 255);

    // After the image come three fills: a translucent dark veil covering the whole bar, then two
    // opaque lines centred on y 23 and y 24 at the bottom of the 24-pixel-high bar.
    ASSERT_EQ(recorder.fills.size(), 3u);
    EXPECT_TRUE(recorder.fills[0].bounds.contains(juce::Rectangle<float>(0.0f, 0.0f, 1024.0f, 24.0f)));
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0x66010101));
    EXPECT_EQ(recorder.fills[1].colour, juce::Colour(0xff050505));
    EXPECT_FLOAT_EQ(recorder.fills[1].bounds.getCentreY(), 23.0f);
    EXPECT_EQ(recorder.fills[2].colour, juce::Colour(0xff010101));
    EXPECT_FLOAT_EQ(recorder.fills[2].bounds.getCentreY(), 24.0f);
}
