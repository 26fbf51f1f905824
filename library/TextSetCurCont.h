#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "library/LibBut.h"
#include "library/LibButListener.h"
#include "library/textSetCurListener.h"
#include "panel/MenuRunner.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnexAudioProcessor;

// The SET CURRENT dialog of the PRESET BANK page: an overlay over the whole page that asks for a
// preset name ("Preset name:") and for the slot of the working group that the current program is
// to replace ("Replace:", a box that opens a menu of the 40 slots). OK and CANCEL go to the
// textSetCurListener objects, the last added first; the dialog never hides itself. Message
// thread only.
class TextSetCurCont : public KelWidget, public LibButListener, public juce::ChangeBroadcaster
{
public:
    static constexpr int okId = 1201;
    static constexpr int cancelId = 1202;
    static constexpr int firstSlotItem = 1000;
    static constexpr int numSlots = 40;

    explicit TextSetCurCont(VarnexAudioProcessor& processorToUse);
    ~TextSetCurCont() override;

    // Adds the listener once.
    void addListener(textSetCurListener* listener);

    // Fills the dialog for an opening: the current program's name in the field ("Untitled" for
    // an empty name or one beginning "---"), the host program index as the chosen slot (a
    // negative index is stored back as 0), the slot's text, and the layout. The field takes the
    // keyboard focus when the dialog is on screen.
    void prepare();

    // The slot menu's answer: item 1000 + s chooses slot s; 0 (dismissed) and anything outside
    // the 40 items change nothing, so the chosen slot stays within 0..39.
    void slotChosen(int menuId);

    // The text the box shows for a slot: its number (slot + 1), four blanks, its name.
    juce::String slotText(int slot) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void libButClicked(LibBut* button, int id) override;
    void libButMouseEnter(LibBut* button, int id) override;
    void libButMouseExit(LibBut* button, int id) override;

    VarnexAudioProcessor& processor;
    KelListenerList<textSetCurListener> listeners;
    juce::TextEditor nameField;
    juce::uint32 backgroundColour = 0xff191919;
    int boxX = 0;
    int boxY = 140;
    int boxWidth = 280;
    int boxHeight = 30;
    int chosenSlot = 0;
    LibBut okButton { "OK", okId };
    LibBut cancelButton { "CANCEL", cancelId };
    juce::String slotLabel;

    // Shows the slot menu; tests put a runner of their own in place.
    MenuRunner menuRunner = asyncMenuRunner();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextSetCurCont)
};
