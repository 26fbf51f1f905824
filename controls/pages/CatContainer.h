#pragma once

#include "controls/pages/CatListener.h"
#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/SimpleLabel.h"
#include "controls/widgets/StBut.h"

#include <array>

// The category bar of the library page: 20 category buttons and "ALL", each with a count label
// under it whose text the page sets. A click on button k tells every CatListener (k, button),
// the last added first: 0..19 a category (0 reads "--f--"), 27 "ALL". Buttons 20 to 26 are never
// shown.
class CatContainer : public KelWidget, public juce::ChangeListener
{
public:
    static constexpr int buttonCount = 28;
    static constexpr int allButton = 27;

    CatContainer();
    ~CatContainer() override;

    void addListener(CatListener* listener);

    // Places button c + 4r (column c = 0..3, row r = 0..6) at (110c, 46r) and its label under it
    // at (110c, 46r + 18); "ALL" lands at (330, 276). The library page calls it after adding the
    // container.
    void placeChildren();

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    KelListenerList<CatListener> listeners;
    std::array<SimpleLabel*, buttonCount> countLabels {};
    // Button k has id k.
    std::array<StBut*, buttonCount> buttons {};
    juce::uint32 backgroundColour = 0xff373535;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CatContainer)
};
