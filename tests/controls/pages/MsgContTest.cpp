/*
 * Tests the MsgCont message box, an overlay covering the whole editor with a centred box. The box
 * holds a text label and an OK button, and its cancel button is built but hidden. LoggingListener
 * records each messageClosed report in a shared log, so the order in which listeners are called
 * can be checked. Further tests cover which releases count as an OK click, the fills painted while
 * visible, and when the box takes the modal state and the keyboard focus.
 */
#include "controls/pages/MsgCont.h"

#include "controls/OnScreenWindow.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"
#include "support/RecordingGraphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Appends "name messageId buttonId" to a log that several listeners share, so one vector shows the
// call order.
struct LoggingListener : msgListener
{
    LoggingListener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    void messageClosed(int messageId, int buttonId) override
    {
        log.push_back(name + " " + std::to_string(messageId) + " " + std::to_string(buttonId));
    }

    std::string name;
    // Held by reference, so the log must outlive the listener; each test keeps both on its stack.
    std::vector<std::string>& log;
};
} // namespace

TEST(MsgCont, CentresItsBoxWithTheTextAndOKOverTheWholeEditor)
{
    MsgCont box("Bank saved", 1000, 644);

    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(0, 0, 1000, 644));
    // The box is centred in the editor: (1000 - 460) / 2 = 270 and (644 - 100) / 2 = 272.
    EXPECT_EQ(box.boxX, 270);
    EXPECT_EQ(box.boxY, 272);
    EXPECT_EQ(box.boxWidth, 460);
    EXPECT_EQ(box.boxHeight, 100);
    EXPECT_TRUE(box.isModal);
    EXPECT_EQ(box.messageId, 0);
    EXPECT_TRUE(box.isVisible());

    EXPECT_EQ(box.textLabel->getText(), "Bank saved");
    // The label sits 10 pixels below the box top (282 = 272 + 10) and spans the box's full width.
    EXPECT_EQ(box.textLabel->getBounds(), juce::Rectangle<int>(270, 282, 460, 24));
    EXPECT_EQ(box.textLabel->getFont().getHeight(), 18.0f);
    EXPECT_FALSE(box.textLabel->getFont().isBold());
    EXPECT_EQ(box.textLabel->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE(box.textLabel->isEditable());
    EXPECT_EQ(box.textLabel->findColour(juce::Label::textColourId), juce::Colour(0xfffcf5f5));

    // OK sits near the box's lower right, and the hidden cancel button is 88 pixels to its left.
    EXPECT_EQ(box.okButton->getBounds(), juce::Rectangle<int>(638, 336, 60, 24));
    EXPECT_EQ(box.okButton->label, "OK");
    EXPECT_EQ(box.okButton->buttonId, 1201);
    EXPECT_TRUE(box.okButton->isVisible());
    EXPECT_EQ(box.cancelButton->getBounds(), juce::Rectangle<int>(550, 336, 60, 24));
    EXPECT_EQ(box.cancelButton->buttonId, 1202);
    EXPECT_FALSE(box.cancelButton->isVisible());
}

TEST(MsgCont, OnlyAReleaseInsideOKReportsTheMessageAndTheButtonLastListenerFirst)
{
    MsgCont box("Saved", 1000, 644);
    std::vector<std::string> log;
    LoggingListener a("A", log), b("B", log);
    box.addListener(&a);
    box.addListener(&b);
    // A's second registration neither doubles A nor moves it: the log below shows A once, after B.
    box.addListener(&a);
    auto& ok = *box.okButton;

    ok.mouseDown(MouseEvents::at(ok, 30.0f, 12.0f));
    EXPECT_TRUE(log.empty()) << "a press reports nothing";
    // The button is 60 pixels wide, so x = 61 is outside and this release reports nothing.
    ok.mouseUp(MouseEvents::at(ok, 61.0f, 12.0f));
    EXPECT_TRUE(log.empty()) << "released outside";

    ok.mouseDown(MouseEvents::at(ok, 30.0f, 12.0f));
    // A release exactly on the far corner, (60, 24), still counts as inside the 60 by 24 button.
    // Listeners are then called newest first.
    ok.mouseUp(MouseEvents::at(ok, 60.0f, 24.0f));
    EXPECT_EQ(log, std::vector<std::string>({ "B 0 1201", "A 0 1201" }));
}

TEST(MsgCont, PaintsTheVeilTheShadowTheBoxAndItsOutlineOnlyWhileVisible)
{
    MsgCont box("Saved", 1000, 644);
    RecordingGraphics recorder;
    juce::Graphics g(recorder);
    box.paint(g);

    // Four fills in order: the veil over the whole editor, a shadow offset 10 pixels right and
    // down, the box itself, and a rectangle one pixel larger than the box on every side.
    ASSERT_EQ(recorder.fills.size(), 4u);
    EXPECT_EQ(recorder.fills[0].colour, juce::Colour(0x55000000));
    EXPECT_EQ(recorder.fills[1].colour, juce::Colour(0x56000000));
    EXPECT_EQ(recorder.fills[1].bounds, juce::Rectangle<float>(280.0f, 282.0f, 460.0f, 100.0f));
    EXPECT_EQ(recorder.fills[2].colour, juce::Colour(0xff000000));
    EXPECT_EQ(recorder.fills[2].bounds, juce::Rectangle<float>(270.0f, 272.0f, 460.0f, 100.0f));
    EXPECT_EQ(recorder.fills[3].colour, juce::Colour(0xff777777));
    EXPECT_EQ(recorder.fills[3].bounds, juce::Rectangle<float>(269.0f, 271.0f, 462.0f, 102.0f));

    // Once the box is hidden, paint must record no fill at all.
    box.setVisible(false);
    RecordingGraphics hidden;
    juce::Graphics g2(hidden);
    box.paint(g2);
    EXPECT_TRUE(hidden.fills.empty());
}

TEST(MsgCont, TakesTheModalStateAndTheKeyboardFocusOnlyOnceOnScreen)
{
    // Added to an editor that is not on screen: nothing is grabbed (the framework would assert).
    juce::Component offScreenEditor;
    offScreenEditor.setBounds(0, 0, 1000, 644);
    auto* box = new MsgCont("Saved", 1000, 644);
    offScreenEditor.addAndMakeVisible(box);
    // Off screen the box neither becomes modal nor takes focus.
    EXPECT_FALSE(box->isCurrentlyModal(false));
    EXPECT_FALSE(box->hasKeyboardFocus(true));
    delete box;

    // Added to an editor on screen: modal with the focus at once.
    OnScreenWindow window(1000, 644);
    box = new MsgCont("Saved", 1000, 644);
    window.addAndMakeVisible(box);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_TRUE(box->hasKeyboardFocus(false));
    // Each box leaves the modal state before it is deleted.
    box->exitModalState(0);
    delete box;

    // Added to a hidden panel of a window: modal once the panel is shown.
    juce::Component panel;
    panel.setBounds(0, 0, 1000, 644);
    window.addChildComponent(panel);
    box = new MsgCont("Saved", 1000, 644);
    panel.addAndMakeVisible(box);
    EXPECT_FALSE(box->isCurrentlyModal(false));
    // Showing the hidden parent is enough for the box to become modal and take focus, with no
    // further call.
    panel.setVisible(true);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_TRUE(box->hasKeyboardFocus(false));
    box->exitModalState(0);
    delete box;
    // Dispatches any messages still pending before the window and the panel are destroyed.
    MessagePump::dispatchPending();
}
