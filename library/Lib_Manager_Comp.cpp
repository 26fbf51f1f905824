/*
 * Builds the library window's content and switches between its two pages, each made on its first
 * showing and hidden by moving it off screen and making it invisible. Tab presses, the pages' DONE
 * buttons and Escape all arrive here as listener calls and end in showPresetBankPage,
 * showLibraryPage or reportClose. Keys that the focused component does not use are passed through
 * the key bar only when it lacks the focus and no modal component blocks it. Presses in the top
 * strip or on the key bar record a start point, and drags move the window by the offset from it.
 */
#include "library/Lib_Manager_Comp.h"

#include "device/VarnexAudioProcessor.h"
#include "library/LibClass.h"
#include "library/Plugin_Bank.h"
#include "library/TextSetCurCont.h"
#include "library/WindowMover.h"

namespace
{
constexpr int escapeCode = 27;
constexpr int pageTop = 50;
// Pages run from y 50 to 42 pixels above the bottom: at the full height of 620 a page is 528 high
// and ends at y 578.
constexpr int pageHeightLoss = 92;
}

Lib_Manager_Comp::Lib_Manager_Comp(VarnexAudioProcessor& processorToUse, WindowMover* windowToMove)
    : processor(processorToUse), window(windowToMove)
{
    // The sender id starts as the PRESET BANK page's, matching the page that is shown first below.
    keyBar = std::make_unique<KeyPlayClass>(&processor.engine, presetBankSenderId);
    keyBar->setMouseCursor(juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible(*keyBar);
    keyBar->addListener(this);
    keyBar->backgroundColour = 0x000a0a0a;
    keyBar->textColour = 0xffffffff;
    keyBar->setBounds(100, 4, 200, 20);
    keyBar->setWantsKeyboardFocus(true);

    tabs.add(new LibBut("PRESET BANK", presetBankTabId));
    tabs.add(new LibBut("LIBRARY", libraryTabId));
    for (auto* tab : tabs)
    {
        addAndMakeVisible(tab);
        tab->addListener(this);
    }

    captionStrip = std::make_unique<WinMovCan>();
    captionStrip->setSize(70, 22);
    addAndMakeVisible(*captionStrip);

    // A first size, so that the layout done while the first page is shown has a height; the final
    // setSize below lays everything out again at full width.
    setSize(500, contentHeight);

    // The first page, as a press of its tab shows it.
    auto* firstTab = tabs[presetBankTab];
    // Calls the tab's listeners as a click would, so this content (added as a listener above) runs
    // showPresetBankPage; helpLabel is still null at this point, which resized allows for.
    firstTab->listeners.call(*firstTab, [firstTab](LibButListener& l) { l.libButClicked(firstTab, firstTab->id); });

    helpLabel = std::make_unique<juce::Label>();
    addAndMakeVisible(*helpLabel);
    helpLabel->setFont(juce::Font(15.0f, juce::Font::plain));
    helpLabel->setJustificationType(juce::Justification::centredLeft);
    helpLabel->setEditable(false, false, false);
    helpLabel->setColour(juce::Label::textColourId, juce::Colour(helpTextColour));
    helpLabel->setSize(400, 24);

    setSize(contentWidth, contentHeight);
}

Lib_Manager_Comp::~Lib_Manager_Comp()
{
    // The pages first: the LIBRARY page writes the default library as it goes.
    libraryPage.reset();
    presetBankPage.reset();
    tabs.clear();
    captionStrip.reset();
    keyBar.reset();
    helpLabel.reset();
}

//==============================================================================

void Lib_Manager_Comp::hidePage(juce::Component* page)
{
    if (page == nullptr)
        return;
    // resized places only visible pages, so a hidden page keeps these bounds until it is shown
    // again.
    page->setBounds(-1000, -1000, 20, 20);
    page->setVisible(false);
}

void Lib_Manager_Comp::showPresetBankPage()
{
    hidePage(libraryPage.get());
    title = "PRESET BANK";

    if (presetBankPage == nullptr)
    {
        presetBankPage = std::make_unique<Plugin_Bank>(processor);
        addAndMakeVisible(*presetBankPage);
        presetBankPage->buttons[Plugin_Bank::doneButton]->addListener(this);
    }

    // Runs at every showing, not only at the first.
    presetBankPage->list->selectPreset();
    presetBankPage->setVisible(true);
    keyBar->senderId = presetBankSenderId;
    resized();
    repaint();
}

void Lib_Manager_Comp::showLibraryPage()
{
    hidePage(presetBankPage.get());
    title = "LIBRARY";

    if (libraryPage == nullptr)
    {
        libraryPage = std::make_unique<LibClass>(&processor);
        addAndMakeVisible(*libraryPage);
        // LibClass::doneId is 1201, the same as this class's doneId, so the page's DONE button
        // ends in reportClose.
        libraryPage->buttons[LibClass::doneButton]->addListener(this);
        // Runs only when the page is created, so switching tabs or reopening the window never
        // loads the default library again.
        libraryPage->loadDefaultLibrary();
    }

    libraryPage->setVisible(true);
    keyBar->senderId = librarySenderId;
    resized();
    repaint();
}

juce::Component* Lib_Manager_Comp::keyboardFocusTarget() const
{
    // The name field gets the keys only while the dialog is visible on the visible page; in every
    // other case the key bar gets them.
    if (presetBankPage != nullptr && presetBankPage->isVisible() && presetBankPage->importDialog != nullptr
        && presetBankPage->importDialog->isVisible())
        return &presetBankPage->importDialog->nameField;
    return keyBar.get();
}

void Lib_Manager_Comp::reportClose()
{
    captionStrip->notifyListeners(WinMovCan::closeCode);
}

//==============================================================================

void Lib_Manager_Comp::libButClicked(LibBut*, int id)
{
    switch (id)
    {
        case presetBankTabId: showPresetBankPage(); break;
        case libraryTabId: showLibraryPage(); break;
        case doneId: reportClose(); break;
        default: break;
    }
}

void Lib_Manager_Comp::libButMouseEnter(LibBut* button, int)
{
    if (helpLabel != nullptr && button != nullptr)
        helpLabel->setText(button->helpText, juce::dontSendNotification);
}

void Lib_Manager_Comp::libButMouseExit(LibBut*, int)
{
    if (helpLabel != nullptr)
        helpLabel->setText({}, juce::dontSendNotification);
}

bool Lib_Manager_Comp::keyCommand(juce::int32, juce::int32 keyCode, bool, bool, bool, bool)
{
    // Returning false leaves every other key to the remaining listeners.
    if (keyCode != escapeCode)
        return false;
    reportClose();
    return true;
}

KeyPlayClass* Lib_Manager_Comp::keyBarForPassedKeys() const
{
    if (keyBar == nullptr)
        return nullptr;
    // A key bar with the focus has offered the key already, unless a modal component keeps keys
    // from it.
    if (keyBar->hasKeyboardFocus(false) && ! keyBar->isCurrentlyBlockedByAnotherModalComponent())
        return nullptr;
    // A modal component outside this content (a menu, the main window's progress or message box)
    // keeps its keys: nothing else happens meanwhile.
    if (isCurrentlyBlockedByAnotherModalComponent())
        return nullptr;
    return keyBar.get();
}

bool Lib_Manager_Comp::keyPressed(const juce::KeyPress& key)
{
    auto* bar = keyBarForPassedKeys();
    return bar != nullptr && bar->keyPressed(key);
}

bool Lib_Manager_Comp::keyStateChanged(bool isKeyDown)
{
    auto* bar = keyBarForPassedKeys();
    return bar != nullptr && bar->keyStateChanged(isKeyDown);
}

//==============================================================================

void Lib_Manager_Comp::mouseMove(const juce::MouseEvent& event)
{
    // The hand cursor reaches one pixel lower than the drag zone: at y 20 it shows, yet a press
    // there does not drag, because 20 < 20 is false.
    setMouseCursor(event.y <= dragCursorMaxY ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown(const juce::MouseEvent& event)
{
    dragging = false;
    dragStart = { event.x, event.y };
    if (event.y < dragZoneEndY)
        dragging = true;
}

void Lib_Manager_Comp::mouseDrag(const juce::MouseEvent& event)
{
    // The content moves with the window, so the press point stays under the mouse.
    if (dragging && window != nullptr)
        window->moveWindowBy(event.x - dragStart.x, event.y - dragStart.y);
}

// The key bar's coordinates become the start point, so a press anywhere on the bar starts a drag.
void Lib_Manager_Comp::keyBarMouseDown(juce::int32 x, juce::int32 y)
{
    dragStart = { x, y };
    dragging = true;
}

void Lib_Manager_Comp::keyBarMouseDrag(juce::int32 x, juce::int32 y)
{
    // The offset is measured from the point recorded in keyBarMouseDown.
    if (window != nullptr)
        window->moveWindowBy(x - dragStart.x, y - dragStart.y);
}

//==============================================================================

void Lib_Manager_Comp::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(juce::Colour(background));
    g.setColour(juce::Colour(titleStripColour));
    // The strip has the key bar's height and y position (4, 20), so the bar sits inside it over
    // the title.
    g.fillRect(0, 4, w, 20);
    g.setColour(juce::Colour(titleTextColour));
    g.setFont(juce::Font(15.0f, juce::Font::plain));
    g.drawText(titleText(), juce::Rectangle<int>(0, 4, w, 20), juce::Justification::centred, true);
}

void Lib_Manager_Comp::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    if (captionStrip != nullptr)
        captionStrip->setBounds(2, 3, 54, 22);
    if (libraryPage != nullptr && libraryPage->isVisible())
        libraryPage->setBounds(0, pageTop, w, h - pageHeightLoss);
    if (presetBankPage != nullptr && presetBankPage->isVisible())
        presetBankPage->setBounds(0, pageTop, w, h - pageHeightLoss);
    // Both tabs are placed only once both exist.
    if (tabs.size() == 2)
    {
        tabs[presetBankTab]->setBounds(20, 22, 100, 34);
        tabs[presetBankTab]->repaint();
        tabs[libraryTab]->setBounds(130, 22, 100, 34);
        tabs[libraryTab]->repaint();
    }
    if (helpLabel != nullptr)
        helpLabel->setBounds(w - 400, h - 30, 400, 24);
}
