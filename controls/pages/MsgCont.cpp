/*
 * Builds the centred box, its label and two buttons as owned children, and forwards each button
 * release to the msgListeners with messageId; closing is left to the listeners.
 */
#include "controls/pages/MsgCont.h"

MsgCont::MsgCont(const juce::String& text, int width, int height)
{
    // Centred: on a 600 x 400 editor, boxX = (600 - 460) / 2 = 70 and boxY = (400 - 100) / 2 =
    // 150.
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    textLabel = new juce::Label(juce::String(), text);
    addAndMakeVisible(textLabel);
    textLabel->setFont(juce::Font("Arial", 18.0f, juce::Font::plain));
    textLabel->setJustificationType(juce::Justification::centred);
    textLabel->setEditable(false, false, false);
    textLabel->setColour(juce::Label::textColourId, juce::Colour(0xfffcf5f5));
    textLabel->setBounds(boxX, boxY + 10, 460, 24);

    okButton = new StBut("OK", okId);
    addAndMakeVisible(okButton);
    okButton->setBoundsAndImage(boxX + 368, boxY + 64, 60, 24);
    okButton->addListener(this);

    setBounds(0, 0, width, height);

    cancelButton = new StBut("CANCEL", cancelId);
    addAndMakeVisible(cancelButton);
    cancelButton->setBoundsAndImage(boxX + 280, boxY + 64, 60, 24);
    cancelButton->setVisible(false);
    cancelButton->addListener(this);

    // Keys go to the box while it is modal, not to the editor behind it.
    setWantsKeyboardFocus(true);
    toFront(false);
    // isModal still holds its initializer, true, at this point, so the watcher is made on every
    // build.
    if (isModal)
        modalOnScreen = std::make_unique<ModalOnScreen>(*this);
    setVisible(true);
    setBounds(0, 0, width, height);
}

MsgCont::~MsgCont()
{
    modalOnScreen.reset();
    // Deletes the label and both buttons, which the box owns.
    deleteAllChildren();
}

void MsgCont::addListener(msgListener* listener)
{
    listeners.add(listener);
}

void MsgCont::paint(juce::Graphics& g)
{
    if (!isVisible())
        return;

    g.fillAll(juce::Colour(0x55000000));
    const auto box = juce::Rectangle<int>(boxX, boxY, boxWidth, boxHeight).toFloat();
    g.setColour(juce::Colour(0x56000000));
    // A shadow, 10 pixels down and right, lies under the black box and its grey rim.
    g.fillRoundedRectangle(box.translated(10.0f, 10.0f), 10.0f);
    g.setColour(juce::Colour(0xff000000));
    g.fillRoundedRectangle(box, 10.0f);
    g.setColour(juce::Colour(0xff777777));
    g.drawRoundedRectangle(box, 10.0f, 2.0f);
}

void MsgCont::stButEvent(int code, int buttonId)
{
    // Only releases count; presses and other codes from the buttons are ignored.
    if (code != StBut::releaseCode)
        return;
    listeners.call(*this, [this, buttonId](msgListener& listener) { listener.messageClosed(messageId, buttonId); });
}
