/*
 * Builds the bank page from buttons, a switch and a program grid, lays them out for the editor's
 * size and turns presses into commands for the owner. The constructor creates every child with new
 * and adds it, so deleteAllChildren in the destructor frees them all. Only the category buttons
 * change the grid directly. Every other press goes through sendCommand, which sets commandCode
 * before the change message. The constructor leaves every button at (0, 0) until layoutBankPage
 * places them.
 */
#include "controls/pages/BankComp.h"

#include "controls/widgets/TruncToInt.h"
#include "controls/pages/configureProgramGrid.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"

#include <algorithm>

BankComp::BankComp(VarnexAudioProcessor* processorToUse)
    : processor(processorToUse)
{
    for (int i = 0; i < groupCount; ++i)
    {
        const juce::String label = i < 5 ? "GROUP U " + juce::String(i + 1) : "GROUP F " + juce::String(i - 4);
        auto* button = new KelBut(label, 0, 2);
        addChildComponent(button);
        button->addListener(this);
        groupButtons[(size_t) i] = button;
    }

    fileButton = new KelBut("FILE", 6, 2);
    midiButton = new KelBut("MIDI", 6, 2);
    presetsButton = new KelBut("PRESETS", 6, 2);
    okButton = new KelBut("OK", 0, 0);
    for (auto* button : { fileButton, midiButton, presetsButton, okButton })
    {
        addChildComponent(button);
        button->addListener(this);
    }

    useLoadedDataLed = new SwitchLED();
    useLoadedDataLed->label = "Use Loaded Data";
    useLoadedDataLed->labelColour = 0xfffefefe;
    useLoadedDataLed->fontHeight = 10.0f;
    useLoadedDataLed->isOn = false;
    useLoadedDataLed->setBounds(54, 21, 100, 15);
    addAndMakeVisible(useLoadedDataLed);
    useLoadedDataLed->addChangeListener(this);

    grid = new KelGrid(processor != nullptr ? &processor->engine : nullptr);
    addChildComponent(grid);
    configureProgramGrid(*grid, 0);
    grid->setVisible(true);

    okButton->setButtonImage(0, 0, 70, 18);
    okButton->setBounds(0, 0, 70, 18);
    okButton->setVisible(true);
    for (auto* button : groupButtons)
    {
        button->setButtonImage(0, 0, 80, 18);
        button->setBounds(0, 0, 80, 18);
        button->setVisible(true);
    }
    for (auto* button : { fileButton, midiButton, presetsButton })
    {
        button->setButtonImage(0, 0, 70, 18);
        button->setBounds(0, 0, 70, 18);
        button->setVisible(true);
    }

    for (int k = 0; k < categoryButtonCount; ++k)
    {
        auto* button = new KelBut({}, 0, 2);
        addChildComponent(button);
        categoryButtons[(size_t) k] = button;
        button->addListener(this);
    }
    // All 28 get a label, including the eight that stay hidden; slot 0 gets a fixed text instead
    // of categoryText(0).
    for (int k = categoryButtonCount; --k >= 0;)
        categoryButtons[(size_t) k]->label = k == 0 ? juce::String("-----") : categoryText(k);
    // Only the first 20 are sized and made visible.
    for (int k = 0; k < visibleCategoryButtons; ++k)
    {
        auto* button = categoryButtons[(size_t) k];
        button->setButtonImage(0, 0, 70, 18);
        button->setBounds(0, 0, 70, 18);
        button->setVisible(true);
    }
}

BankComp::~BankComp()
{
    deleteAllChildren();
}

void BankComp::layoutBankPage(int width, int height, float scale)
{
    // In float, as the editor's scale is held: double arithmetic lands a pixel lower at scales like 1.1.
    const int pageHeight = truncToInt((float) (height - 24) - 20.0f * scale);
    // Worked: height 800 at scale 1 gives a 756 page, (756 - 60) / 46 = 15 rows, a 690 grid and OK
    // at y 728. A very short editor gives a negative quotient, which is held at 0 rows.
    const int rows = std::max(0, (pageHeight - 60) / 46);
    const int gridHeight = 46 * rows;

    for (int i = 0; i < groupCount; ++i)
        groupButtons[(size_t) i]->moveTo(14, 50 + 36 * i);

    fileButton->moveTo(110, 20);
    midiButton->moveTo(188, 20);
    presetsButton->moveTo(266, 20);
    useLoadedDataLed->setTopLeftPosition(354, 26);

    // All 28 category slots are placed on the 4-column grid, hidden ones included, so index c + 4r
    // keeps its place. OK's x is then taken from slot 3, in the last column.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 4; ++c)
            categoryButtons[(size_t) (c + 4 * r)]->moveTo(440 + 78 * c, 230 + 36 * r);

    okButton->moveTo(categoryButtons[3]->homeBounds.getX() + 100, gridHeight + 38);
    grid->setBounds(110, 50, 300, gridHeight);

    // The page starts 24 pixels down, the same 24 that was taken off the height above.
    setBounds(0, 24, width, pageHeight);
    toFront(false);
    repaint();
}

void BankComp::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff141414));
}

bool BankComp::keyPressed(const juce::KeyPress&)
{
    return false;
}

void BankComp::resized()
{
}

void BankComp::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The owner keeps the flag in the engine and writes the switch from it: its state is not read.
    if (source == useLoadedDataLed)
        sendCommand(useLoadedDataChanged);
}

void BankComp::buttonClicked(KelBut* button, int)
{
    for (int k = 0; k < categoryButtonCount; ++k)
        if (button == categoryButtons[(size_t) k])
        {
            // Mode 1 with the button's index. The return skips the group and menu checks, so no
            // command is sent.
            grid->setContent(1, k);
            return;
        }

    // The loop does not stop at a match, but the buttons are distinct objects, so a press sends at
    // most one group command.
    for (int i = 0; i < groupCount; ++i)
        if (button == groupButtons[(size_t) i])
        {
            // The owner refreshes the grid when it handles the command.
            grid->contentMode = 0;
            grid->contentValue = i;
            sendCommand(groupChosen);
        }

    // OK matches none of these and sends nothing from the page.
    if (button == fileButton)
        sendCommand(filePressed);
    else if (button == midiButton)
        sendCommand(midiPressed);
    else if (button == presetsButton)
        sendCommand(presetsPressed);
}

void BankComp::sendCommand(int code)
{
    // The code is set first, so it is in place when the listener reads it.
    commandCode = code;
    sendChangeMessage();
}
