#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "controls/pages/ModalOnScreen.h"
#include "controls/widgets/StBut.h"
#include "controls/pages/msgListener.h"

#include <memory>

// The main editor's message box: a dimmed veil over the whole editor with a rounded black box,
// 460 x 100 and centred, holding one line of text and an OK button (a CANCEL button exists but
// is hidden). A release inside a button tells every msgListener (messageId, button id), the last
// added first; the box does not close itself.
//
// The box enters the modal state, with the keyboard focus, once it is on screen (see
// ModalOnScreen); its owner closes it with deleteAfterClick.
class MsgCont : public KelWidget, public StButListener
{
public:
    static constexpr int okId = 1201;
    static constexpr int cancelId = 1202;

    // A box for the text over an editor of width x height.
    MsgCont(const juce::String& text, int width, int height);
    ~MsgCont() override;

    void addListener(msgListener* listener);

    void paint(juce::Graphics& g) override;
    void stButEvent(int code, int buttonId) override;

    KelListenerList<msgListener> listeners;
    juce::Label* textLabel = nullptr;
    bool isModal = true;
    StBut* cancelButton = nullptr;
    StBut* okButton = nullptr;
    int boxX = 0;
    int boxY = 0;
    int boxWidth = 460;
    int boxHeight = 100;
    int messageId = 0;

private:
    std::unique_ptr<ModalOnScreen> modalOnScreen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MsgCont)
};
