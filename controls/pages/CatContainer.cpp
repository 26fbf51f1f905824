/*
 * Holds a 4 × 7 block of category buttons, each with a count label beneath it, and relays clicks
 * to its CatListeners. Every child is made with new and added, so deleteAllChildren frees them.
 * Each button reports through a change message, and changeListenerCallback maps the sender back to
 * its index before calling the listeners. Positions are set only in placeChildren.
 */
#include "controls/pages/CatContainer.h"

#include "model/ProgramConstants.h"

CatContainer::CatContainer()
{
    for (int k = 0; k < buttonCount; ++k)
    {
        auto* button = new StBut({}, k);
        addChildComponent(button);
        buttons[(size_t) k] = button;

        auto* label = new SimpleLabel();
        label->backgroundColour = backgroundColour;
        label->textColour = 0xffffffff;
        label->fontHeight = 12.0f;
        label->fontStyle = 0;
        label->justification = juce::Justification::centred;
        label->setSize(100, 20);
        addChildComponent(label);
        countLabels[(size_t) k] = label;
    }

    for (auto* button : buttons)
        button->addChangeListener(this);
    // All 28 get a label; indices 20 to 26 use categoryText even though they stay hidden.
    for (int k = buttonCount; --k >= 0;)
        buttons[(size_t) k]->label = k == 0 ? juce::String("--f--") : k == allButton ? juce::String("ALL") : categoryText(k);

    for (int k = 0; k < buttonCount; ++k)
    {
        // Only indices below categoryCount and the ALL button are sized and shown.
        if (k >= categoryCount && k != allButton)
            continue;
        buttons[(size_t) k]->setBoundsAndImage(0, 0, 100, 18);
        buttons[(size_t) k]->setVisible(true);
        countLabels[(size_t) k]->setSize(100, 18);
        countLabels[(size_t) k]->setVisible(true);
    }
}

CatContainer::~CatContainer()
{
    deleteAllChildren();
}

void CatContainer::addListener(CatListener* listener)
{
    listeners.add(listener);
}

void CatContainer::placeChildren()
{
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c)
        {
            auto* button = buttons[(size_t) (c + 4 * r)];
            // The position is kept in homeBounds as well as applied to the button.
            button->homeBounds.setPosition(110 * c, 46 * r);
            button->setBounds(button->homeBounds);
            // Each label sits directly under its 18-high button.
            countLabels[(size_t) (c + 4 * r)]->setTopLeftPosition(110 * c, 18 + 46 * r);
        }
}

void CatContainer::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));
}

bool CatContainer::keyPressed(const juce::KeyPress&)
{
    return false;
}

void CatContainer::resized()
{
}

void CatContainer::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // A linear search over the 28 buttons; a sender that is not one of them is ignored.
    for (int k = 0; k < buttonCount; ++k)
        if (source == buttons[(size_t) k])
        {
            auto* button = buttons[(size_t) k];
            // Both the index and the button are captured by value for the call to each listener.
            listeners.call(*this, [k, button](CatListener& listener) { listener.categoryClicked(k, button); });
            return;
        }
}
