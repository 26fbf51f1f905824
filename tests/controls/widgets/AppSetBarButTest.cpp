/*
 * Checks the three-bar settings button: a press and release sends exactly one change message
 * carrying event code 128, wherever the release lands, and painting gives three grey bars from x 4
 * to 23.
 */
#include "controls/widgets/AppSetBarBut.h"

#include "controls/WidgetPainting.h"
#include "support/ChangeRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <gtest/gtest.h>

TEST(AppSetBarBut, AReleaseAnywhereReports128)
{
    // The release points include places right of and left of the 36-pixel button, so the report
    // cannot depend on the release landing inside it.
    for (const float x : { 10.0f, 36.0f, 500.0f, -20.0f })
    {
        AppSetBarBut button;
        EXPECT_EQ(button.getWidth(), 36);
        EXPECT_EQ(button.getHeight(), 36);
        int seen = 0;
        ChangeRecorder owner(button, [&] { seen = button.eventCode; });

        button.mouseDown(MouseEvents::at(button, 10.0f, 10.0f));
        // Nothing is sent on the press; the single message comes from the release.
        MessagePump::dispatchPending();
        EXPECT_EQ(owner.calls, 0);
        button.mouseUp(MouseEvents::at(button, x, 10.0f));
        MessagePump::dispatchPending();

        EXPECT_EQ(owner.calls, 1) << x;
        EXPECT_EQ(seen, 128) << x;
    }
}

TEST(AppSetBarBut, PaintsThreeGreyBars)
{
    AppSetBarBut button;
    const auto image = paintWidget(button);

    // Only the first and last row of each bar is checked, and x 24 must already be outside the
    // grey.
    for (const int y : { 4, 6, 10, 12, 16, 18 })
    {
        EXPECT_EQ(image.getPixelAt(4, y), juce::Colour(0xff999999)) << y;
        EXPECT_EQ(image.getPixelAt(23, y), juce::Colour(0xff999999)) << y;
        EXPECT_EQ(image.getPixelAt(24, y), juce::Colour(0xff0000ff)) << y;
    }
    for (const int y : { 3, 7, 9, 13, 15, 19 })
        EXPECT_EQ(image.getPixelAt(10, y), juce::Colour(0xff0000ff)) << y;
}
