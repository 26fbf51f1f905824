#include "support/RecordingGraphics.h"

juce::Rectangle<float> RecordingGraphics::ImageDraw::destination() const
{
    return image.getBounds().toFloat().transformedBy(transform);
}

void RecordingGraphics::setOrigin(juce::Point<int> origin)
{
    state.transform = juce::AffineTransform::translation(origin.toFloat()).followedBy(state.transform);
}

void RecordingGraphics::addTransform(const juce::AffineTransform& transform)
{
    state.transform = transform.followedBy(state.transform);
}

void RecordingGraphics::restoreState()
{
    if (!stack.empty())
    {
        state = stack.back();
        stack.pop_back();
    }
}

juce::Colour RecordingGraphics::currentColour() const
{
    return state.fill.colour.withMultipliedAlpha(state.opacity);
}

void RecordingGraphics::fillRect(const juce::Rectangle<int>& area, bool)
{
    fillRect(area.toFloat());
}

void RecordingGraphics::fillRect(const juce::Rectangle<float>& area)
{
    fills.push_back({ area.transformedBy(state.transform), currentColour(), false });
}

void RecordingGraphics::fillRectList(const juce::RectangleList<float>& list)
{
    for (const auto& area : list)
        fillRect(area);
}

void RecordingGraphics::fillPath(const juce::Path& path, const juce::AffineTransform& transform)
{
    fills.push_back({ path.getBoundsTransformed(transform.followedBy(state.transform)), currentColour(), true });
}

void RecordingGraphics::drawImage(const juce::Image& image, const juce::AffineTransform& transform)
{
    images.push_back({ image, transform.followedBy(state.transform), currentColour() });
}

void RecordingGraphics::drawLine(const juce::Line<float>& line)
{
    juce::Path path;
    path.addLineSegment(line, 1.0f);
    fillPath(path, {});
}
