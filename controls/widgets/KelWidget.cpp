#include "controls/widgets/KelWidget.h"

KelWidget::KelWidget() = default;

KelWidget::~KelWidget() = default;

bool KelWidget::isInside(const juce::MouseEvent& event) const noexcept
{
    return event.x >= 0 && event.x <= getWidth() && event.y >= 0 && event.y <= getHeight();
}

bool KelWidget::isPopupClick(const juce::MouseEvent& event) noexcept
{
    // Spelled out: the framework counts Ctrl only on the Mac, and the widgets treat it alike everywhere.
    return event.mods.testFlags(juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier);
}
