#pragma once

#include "controls/keyboard/KeyPlayClass.h"
#include "controls/keyboard/KeyPlayListener.h"
#include "controls/pages/WinMovCan.h"
#include "library/LibBut.h"
#include "library/LibButListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LibClass;
class Plugin_Bank;
class VarnexAudioProcessor;
class WindowMover;

// The content of the library window: a title strip to drag the window by, the PRESET BANK and
// LIBRARY tabs, a key bar that takes the computer keyboard for the library, a caption strip that
// closes the window and a help label. One page is shown at a time; each is built at its first
// showing and kept until the content goes, so hiding and reopening the window, or switching
// tabs, keeps their state (the default library is loaded once). The key bar's sender id tells
// the main editor which page is shown. Closing is asked of the caption strip's listeners (the
// main editor), which hide the window. Message thread only.
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener,
                         public juce::ChangeBroadcaster
{
public:
    enum TabId { presetBankTabId = 1218, libraryTabId = 1217, doneId = 1201 };
    enum SenderId { presetBankSenderId = 111, librarySenderId = 110 };
    enum TabIndex { presetBankTab, libraryTab };

    static constexpr int contentWidth = 1000;
    static constexpr int contentHeight = 620;
    static constexpr juce::uint32 background = 0xff373535;
    static constexpr juce::uint32 titleStripColour = 0xff0a0a0a;
    static constexpr juce::uint32 titleTextColour = 0xffede9e9;
    static constexpr juce::uint32 helpTextColour = 0xffcebdbd;
    // A press above this y drags the window; the hand cursor shows down to dragCursorMaxY.
    static constexpr int dragZoneEndY = 20;
    static constexpr int dragCursorMaxY = 21;

    // Builds the key bar, the tabs, the caption strip and the help label and shows the PRESET
    // BANK page. The window may be null (nothing moves) and can be given later.
    Lib_Manager_Comp(VarnexAudioProcessor& processor, WindowMover* window);
    ~Lib_Manager_Comp() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void libButClicked(LibBut* button, int id) override;
    void libButMouseEnter(LibBut* button, int id) override;
    void libButMouseExit(LibBut* button, int id) override;

    // A key that the component holding the keyboard focus in this window does not use (the preset
    // list or the library list after a press on a row, a page or its overlay, or wherever the
    // focus went when an overlay was hidden) comes up here, as the platform passes keys on: the
    // key bar offers it to its listeners with the shown page's sender id, as if the key bar had
    // the focus. A key bar that has the focus has offered its keys already, and a modal component
    // elsewhere keeps its own.
    bool keyPressed(const juce::KeyPress& key) override;
    // The key bar hears the key state change too, so the computer-key player ends its notes.
    bool keyStateChanged(bool isKeyDown) override;

    // Escape asks to close the window; no other key is used here.
    bool keyCommand(juce::int32 senderId, juce::int32 keyCode, bool shift, bool alt, bool command, bool ctrl) override;
    void spareCallback() override {}
    void keyBarMouseDown(juce::int32 x, juce::int32 y) override;
    void keyBarMouseUp(juce::int32, juce::int32) override {}
    void keyBarMouseDrag(juce::int32 x, juce::int32 y) override;

    // Where the keys go when the window gets the focus: the import dialog's name field while that
    // dialog is open on the shown PRESET BANK page, else the key bar.
    juce::Component* keyboardFocusTarget() const;

    void showPresetBankPage();
    void showLibraryPage();
    // Reports 122 (close) to the caption strip's listeners, the last added first.
    void reportClose();

    // The full title drawn in the title strip.
    juce::String titleText() const { return "PROPHET~5/10 : " + title; }

    VarnexAudioProcessor& processor;
    std::unique_ptr<juce::Label> helpLabel;
    juce::String title;
    bool dragging = false;
    juce::Point<int> dragStart;
    WindowMover* window = nullptr;
    std::unique_ptr<KeyPlayClass> keyBar;
    std::unique_ptr<WinMovCan> captionStrip;
    std::unique_ptr<Plugin_Bank> presetBankPage;
    juce::OwnedArray<LibBut> tabs;
    std::unique_ptr<LibClass> libraryPage;

private:
    static void hidePage(juce::Component* page);
    // The key bar, when a key that came up from another component of the window is to be offered
    // through it (see keyPressed); null when not.
    KeyPlayClass* keyBarForPassedKeys() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Lib_Manager_Comp)
};
