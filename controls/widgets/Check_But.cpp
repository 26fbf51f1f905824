/*
 * A check box that loads its three box pictures at construction. It toggles and broadcasts on the
 * press, and shows the pressed picture until the release. Its label is drawn either in its own
 * paint or, through paintLabel, into a parent's graphics at the box's position.
 */
#include "controls/widgets/Check_But.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

Check_But::Check_But()
    : checkedImage(PictureStore::get(ArtworkData::check_box_checked_png, ArtworkData::check_box_checked_pngSize)),
      uncheckedImage(PictureStore::get(ArtworkData::check_box_unchecked_png, ArtworkData::check_box_unchecked_pngSize)),
      pressedImage(PictureStore::get(ArtworkData::check_box_pressed_png, ArtworkData::check_box_pressed_pngSize))
{
    setSize(30, 30);
}

Check_But::~Check_But() = default;

void Check_But::paintLabel(juce::Graphics& g)
{
    // getX() and getY() put the label in parent coordinates, 30 pixels right of the box.
    if (!drawsOwnLabel)
        drawLabel(g, getX() + 30, getY());
}

void Check_But::mouseDown(const juce::MouseEvent&)
{
    isPressed = true;
    // The box toggles on the press, so a release outside the box does not undo it.
    isChecked = !isChecked;
    repaint();
    sendChangeMessage();
}

void Check_But::mouseUp(const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

void Check_But::paint(juce::Graphics& g)
{
    if (drawsOwnLabel)
        drawLabel(g, 30, 0);

    // While the button is held, the pressed picture wins over both the checked and the unchecked
    // picture.
    const auto& picture = isPressed ? pressedImage : (isChecked ? checkedImage : uncheckedImage);
    // Opaque, so that the box shows at full strength whatever the label colour's alpha.
    g.setColour(juce::Colour(0xff000000));
    g.drawImage(picture, 2, 2, 20, 11, 0, 0, picture.getWidth(), picture.getHeight());
}

void Check_But::resized()
{
}

void Check_But::drawLabel(juce::Graphics& g, int x, int y) const
{
    g.setColour(juce::Colour(labelColour));
    g.setFont(juce::Font("Arial", fontHeight, juce::Font::plain));
    // The label gets a fixed 300 x 15 area and ends in an ellipsis when the text is longer.
    g.drawText(label, x, y, 300, 15, juce::Justification::centredLeft, true);
}
