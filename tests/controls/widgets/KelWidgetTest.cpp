/*
 * Checks the static KelWidget::isPopupClick. A right button, or a left button with ctrl, counts as
 * a popup click; a plain left press or one with shift does not.
 */
#include "controls/widgets/KelWidget.h"

#include "support/MouseEvents.h"

#include <gtest/gtest.h>

TEST(KelWidget, PopupClickIsTheRightButtonOrCtrl)
{
    KelWidget widget;
    struct Case
    {
        int flags;
        bool popup;
    };
    const Case cases[] = {
        { juce::ModifierKeys::leftButtonModifier, false },
        { juce::ModifierKeys::rightButtonModifier, true },
        { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier, true },
        { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier, false },
    };

    for (const auto& c : cases)
        EXPECT_EQ(KelWidget::isPopupClick(MouseEvents::at(widget, 1.0f, 1.0f, juce::ModifierKeys(c.flags))), c.popup)
            << "modifier flags " << c.flags;
}
