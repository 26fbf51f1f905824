#include "support/MouseEvents.h"

namespace MouseEvents
{
// Builds the event from the desktop's main mouse source, with the component as both event
// component and originator, and the same position and time as the mouse-down, one click and no
// drag.
juce::MouseEvent at(juce::Component& component, float x, float y, juce::ModifierKeys modifiers)
{
    const juce::Point<float> position(x, y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1,
                            false);
}
} // namespace MouseEvents
