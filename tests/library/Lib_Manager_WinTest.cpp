// Where the library window puts the keyboard focus, inside a window that counts as on screen and
// whose platform focus the test hands out and takes back as the platform would. The same with a
// real X server and real keys: editor/LibraryWindowX11Test.

#include "LibraryTestSupport.h"
#include "controls/OnScreenWindow.h"
#include "device/ProcessorTestSupport.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "support/MessagePump.h"

#include <memory>

namespace
{
class Lib_Manager_WinTest : public ProcessorTest
{
protected:
    void SetUp() override
    {
        ProcessorTest::SetUp();
        window = std::make_unique<Lib_Manager_Win>(false);
        window->setLibraryContent(std::make_unique<Lib_Manager_Comp>(*processor, window.get()));
        screen = std::make_unique<OnScreenWindow>(Lib_Manager_Comp::contentWidth, Lib_Manager_Comp::contentHeight);
        screen->addAndMakeVisible(*window);
    }

    void TearDown() override
    {
        screen->removeChildComponent(window.get());
        window.reset();
        screen.reset();
        MessagePump::dispatchPending();
        ProcessorTest::TearDown();
    }

    Lib_Manager_Comp& content() { return *window->content; }
    juce::TextEditor& nameField() { return content().presetBankPage->importDialog->nameField; }
    juce::ComponentPeer& peer() { return *screen->getPeer(); }

    // The window loses the platform's focus while a list row of the shown page has the keys, so
    // the platform's focus-in would give them back to that row, and is closed. Then it is opened
    // again as the main editor does it (shown, the PRESET BANK page's import dialog opened, the
    // keys given to the content), with the platform's focus to be had at once (a bare X server,
    // which sends the focus-in after) or not (a window manager that has not mapped it yet).
    void reopenAfterTheFocusLeftFrom(juce::Component& row, bool focusAtOpening)
    {
        row.grabKeyboardFocus();
        ASSERT_TRUE(row.hasKeyboardFocus(false));
        peer().handleFocusLoss();
        window->setVisible(false);

        screen->platformFocus = focusAtOpening;
        window->setVisible(true);
        if (content().presetBankPage->isVisible())
            content().presetBankPage->openImportDialog();
        window->giveKeysToContent();
    }

    std::unique_ptr<Lib_Manager_Win> window;
    std::unique_ptr<OnScreenWindow> screen;
};

TEST_F(Lib_Manager_WinTest, TheWindowGivenTheFocusPassesItToItsContent)
{
    // As JUCE gives the window itself the focus: when the platform's focus arrives with nothing
    // inside to give it back to, or when the window comes to the front.
    const auto giveTheWindowTheFocus = [this] {
        juce::Component::unfocusAllComponents();
        window->grabKeyboardFocus();
    };

    giveTheWindowTheFocus();
    EXPECT_TRUE(content().keyBar->hasKeyboardFocus(false));

    content().presetBankPage->openImportDialog();
    giveTheWindowTheFocus();
    EXPECT_TRUE(nameField().hasKeyboardFocus(false));

    // A component inside that has the focus keeps it.
    content().presetBankPage->list->grabKeyboardFocus();
    window->grabKeyboardFocus();
    EXPECT_TRUE(content().presetBankPage->list->hasKeyboardFocus(false));

    // The import dialog belongs to the PRESET BANK page: on the LIBRARY page the key bar.
    content().showLibraryPage();
    giveTheWindowTheFocus();
    EXPECT_TRUE(content().keyBar->hasKeyboardFocus(false));
}

TEST_F(Lib_Manager_WinTest, ReopenedTheContentHasTheKeysOnceThePlatformsFocusHasArrived)
{
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(3)));
    content().showLibraryPage();

    struct Case
    {
        bool presetBankPage, focusAtOpening;
    };
    for (const auto c : { Case { false, true }, Case { true, true }, Case { false, false }, Case { true, false } })
    {
        SCOPED_TRACE(juce::String(c.presetBankPage ? "PRESET BANK" : "LIBRARY") + " page, focus "
                     + (c.focusAtOpening ? "at the opening" : "later"));
        if (c.presetBankPage)
            content().showPresetBankPage();
        else
            content().showLibraryPage();
        auto& row = c.presetBankPage ? static_cast<juce::Component&>(*content().presetBankPage->list)
                                     : *content().libraryPage->list;
        reopenAfterTheFocusLeftFrom(row, c.focusAtOpening);
        auto& target = c.presetBankPage ? static_cast<juce::Component&>(nameField()) : *content().keyBar;
        EXPECT_EQ(target.hasKeyboardFocus(false), c.focusAtOpening) << "at once where the focus can be had";

        screen->platformFocus = true;
        peer().handleFocusGain();
        EXPECT_TRUE(target.hasKeyboardFocus(false));
    }
}

TEST_F(Lib_Manager_WinTest, MappedWithoutTheFocusTheWindowTakesTheKeysForItsContent)
{
    // A window manager that maps the window and gives it no focus: the window asks for it.
    reopenAfterTheFocusLeftFrom(*content().presetBankPage->list, false);
    screen->platformFocus = true;
    window->broughtToFront();
    EXPECT_TRUE(nameField().hasKeyboardFocus(false));
    peer().handleFocusGain();
    EXPECT_TRUE(nameField().hasKeyboardFocus(false));
}

TEST_F(Lib_Manager_WinTest, APressThatBringsTheFocusIntoTheWindowPutsItWhereItPressed)
{
    auto& presets = *content().presetBankPage->list;
    reopenAfterTheFocusLeftFrom(presets, false);
    content().presetBankPage->importDialog->libButClicked(&content().presetBankPage->importDialog->cancelButton,
                                                         TextSetCurCont::cancelId);
    ASSERT_FALSE(content().presetBankPage->importDialog->isVisible());

    screen->platformFocus = true;
    screen->clickAt(screen->getLocalPoint(&presets, juce::Point<int>(100, 10)));
    MessagePump::dispatchPending();
    EXPECT_TRUE(presets.hasKeyboardFocus(false));
    peer().handleFocusGain();
    EXPECT_TRUE(presets.hasKeyboardFocus(false));
}
} // namespace
