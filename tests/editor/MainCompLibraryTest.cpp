#include "CommandTestSupport.h"

#include "device/FileSizeLimit.h"
#include "library/LibraryTestSupport.h"
#include "library/LibClass.h"
#include "library/LibraryFileLock.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/LibraryFile.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"

namespace
{
class MainCompLibrary : public EditorCommandTest
{
protected:
    // The default library holding `stored`, an addition on the library page of an editor the host
    // opened, which the host then closes on a full disk, before the page's timed write.
    void addThenCloseOnAFullDisk(const ByteArray& stored, const ByteArray& added)
    {
        libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(stored));
        auto& editor = openEditor();
        editor.openPresetManager();
        auto& content = *editor.libraryWindow()->content;
        content.showLibraryPage();
        content.libraryPage->list->addProgramEntry("Added", added);

        const FileSizeLimit fullDisk(0);
        closeEditor();
    }
};

TEST_F(MainCompLibrary, TheFirstOpeningBuildsTheWindowOnThePresetBankPageWithTheImportDialog)
{
    engine().hostProgramIndex = 9;
    main->openPresetManager();

    auto* window = main->libraryWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->content, nullptr);
    auto& content = *window->content;
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAlwaysOnTop());
    EXPECT_EQ(window->getTitleBarHeight(), 0);
    EXPECT_EQ(window->getName(), "");
    EXPECT_EQ(window->getWidth(), 1000);
    EXPECT_EQ(window->getHeight(), 620);
    EXPECT_EQ(content.getBounds().getWidth(), 1000);
    EXPECT_EQ(content.getBounds().getHeight(), 620);

    ASSERT_NE(content.presetBankPage, nullptr);
    EXPECT_EQ(content.libraryPage, nullptr);
    EXPECT_EQ(content.presetBankPage->list->selectedRow, 9);
    EXPECT_EQ(content.titleText(), "PROPHET~5/10 : PRESET BANK");
    ASSERT_NE(content.presetBankPage->importDialog, nullptr);
    EXPECT_TRUE(content.presetBankPage->importDialog->isVisible());

    // The editor hears the caption strip and the library's key bar, after the content.
    ASSERT_EQ(content.keyBar->listeners.size(), 2);
    EXPECT_EQ(content.keyBar->listeners[0], static_cast<KeyPlayListener*>(&content));
    EXPECT_EQ(content.keyBar->listeners[1], static_cast<KeyPlayListener*>(main.get()));
    ASSERT_EQ(content.captionStrip->listeners.size(), 1);
    EXPECT_EQ(content.captionStrip->listeners[0], static_cast<winToolListener*>(main.get()));

    // A window made larger keeps its content's size.
    window->setSize(1600, 1000);
    EXPECT_EQ(content.getWidth(), 1000);
    EXPECT_EQ(content.getHeight(), 620);
}

TEST_F(MainCompLibrary, ReopeningKeepsThePageItsStateAndTheDefaultLibrary)
{
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(4)));
    main->openPresetManager();
    auto* window = main->libraryWindow();
    ASSERT_NE(window, nullptr);
    auto& content = *window->content;
    content.showLibraryPage();
    auto* libraryPage = content.libraryPage.get();
    libraryPage->list->selectRow(2);

    // DONE, the caption strip and Escape each hide the window; F5 brings it back as it was.
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(7)));
    const std::function<void()> closers[] = {
        [&] { content.libraryPage->buttons[LibClass::doneButton]->mouseDown(MouseEvents::at(*content.libraryPage->buttons[LibClass::doneButton], 5.0f, 5.0f)); },
        [&] { content.reportClose(); },
        [&] { content.keyBar->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); },
    };
    for (const auto& close : closers)
    {
        close();
        EXPECT_FALSE(window->isVisible());
        main->openPresetManager();
        EXPECT_EQ(main->libraryWindow(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isAlwaysOnTop());
        EXPECT_EQ(content.libraryPage.get(), libraryPage);
        EXPECT_TRUE(libraryPage->isVisible());
        EXPECT_EQ(content.keyBar->senderId, 110);
        EXPECT_EQ(libraryPage->list->selectedRow, 2);
        EXPECT_EQ(libraryPage->list->library, libtest::entries(4)) << "not loaded again";
    }

    // Back on the PRESET BANK page, a new opening asks for the import again.
    content.showPresetBankPage();
    content.presetBankPage->importDialog->setVisible(false);
    content.reportClose();
    main->openPresetManager();
    EXPECT_TRUE(content.presetBankPage->importDialog->isVisible());
}

TEST_F(MainCompLibrary, NothingOpensWhileAGroupTransferRuns)
{
    engine().transferBusy = true;
    main->openPresetManager();
    EXPECT_EQ(main->libManagerWin, nullptr);
    engine().transferBusy = false;
    main->openPresetManager();
    EXPECT_NE(main->libManagerWin, nullptr);
}

TEST_F(MainCompLibrary, ClosingTheEditorDeletesTheWindowFirstAndNothingCallsItAfterwards)
{
    libtest::writeFile(defaultLibraryFile(), libtest::libraryImage(libtest::entries(2)));
    auto& editor = openEditor();
    editor.openPresetManager();
    auto* window = editor.libraryWindow();
    ASSERT_NE(window, nullptr);
    const juce::Component::SafePointer<juce::Component> windowAlive(window);
    auto& content = *window->content;
    content.showLibraryPage();
    // The page changed the library: it writes it as it goes.
    content.libraryPage->list->library = libtest::entries(3);
    content.libraryPage->list->journal.added(libtest::entries(3).data() + 2 * 128);
    // A key and an engine event already on their way.
    engine().hostProgramIndex = 1;
    engine().postEvent(EventCode::hostProgramSelected);

    closeEditor();

    EXPECT_EQ(windowAlive, nullptr);
    EXPECT_EQ(libtest::fileContent(defaultLibraryFile()), libtest::libraryImage(libtest::entries(3)));
    MessagePump::runFor(50);
    engine().postEvent(EventCode::hostProgramSelected);
    MessagePump::runFor(20);
}

TEST_F(MainCompLibrary, AnEditorClosedWithLibraryChangesPutAsideShowsNothingAndTheNextOpeningNamesTheSideFile)
{
    const auto file = defaultLibraryFile();
    const auto side = file.getSiblingFile("default_Lib (2)..p5_l");
    libtest::writeFile(file, libtest::libraryImage(libtest::entries(2)));
    {
        auto& editor = openEditor();
        editor.openPresetManager();
        auto& content = *editor.libraryWindow()->content;
        content.showLibraryPage();
        const auto added = libtest::entry("Added", 3, 3);
        content.libraryPage->list->addProgramEntry("Added", added);

        // Another instance holds the library all through the close: the changes go beside it,
        // while the host may be releasing the plug-in, so no window may be made now.
        const LibraryFileLock other(file, 0);
        ASSERT_TRUE(other.isHeld());
        closeEditor();
        EXPECT_TRUE(files.told.empty());
        EXPECT_EQ(libtest::fileContent(side), libtest::libraryImage(libtest::joined({ libtest::entries(2), added })));
    }
    MessagePump::runFor(50);
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);

    auto& editor = openEditor();
    editor.openPresetManager();
    auto& content = *editor.libraryWindow()->content;
    content.showLibraryPage();
    auto& overlay = content.libraryPage->inputOverlay;
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->messageLabel.getText(),
              "The changes made when the library window last closed could not go into \"default_Lib..p5_l\" (it was being written "
              "by another instance); they are in \"default_Lib (2)..p5_l\". ");
}
// The host closes the editor on a full disk before the page's timed write: the addition can be
// kept neither in the library nor beside it, and nothing may be shown from the close. The same
// plug-in instance's next library page says the changes are kept nowhere yet, and its own timer
// writes them once the disk has room.
TEST_F(MainCompLibrary, AnEditorClosedOnAFullDiskLeavesItsLibraryChangesToTheInstancesNextPage)
{
    const auto file = defaultLibraryFile();
    const auto stored = libtest::entries(20);
    const auto added = libtest::entry("Added", 3, 3);
    addThenCloseOnAFullDisk(stored, added);
    MessagePump::runFor(50);
    EXPECT_TRUE(files.told.empty());
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(stored));

    auto& editor = openEditor();
    editor.openPresetManager();
    auto& content = *editor.libraryWindow()->content;
    content.showLibraryPage();
    auto& page = *content.libraryPage;
    ASSERT_NE(page.inputOverlay, nullptr);
    ASSERT_TRUE(page.inputOverlay->isVisible());
    EXPECT_TRUE(page.inputOverlay->messageLabel.getText().startsWith("The changes made here are not kept anywhere yet: "))
        << page.inputOverlay->messageLabel.getText();
    EXPECT_TRUE(page.warningLabel.isVisible());
    EXPECT_EQ(page.list->library, libtest::joined({ stored, added }));

    // OK, and the page's own timed write.
    auto& ok = page.inputOverlay->noButton;
    ok.mouseDown(MouseEvents::at(ok, 5.0f, 5.0f));
    const auto expected = libtest::libraryImage(libtest::joined({ stored, added }));
    for (int waited = 0; waited < 10000 && libtest::fileContent(file) != expected; waited += 20)
        MessagePump::runFor(20);
    EXPECT_EQ(libtest::fileContent(file), expected);
    MessagePump::runFor(50);
    EXPECT_FALSE(page.warningLabel.isVisible());
    EXPECT_FALSE(page.inputOverlay->isVisible());
}

// The same close on a full disk, and then the host closes the project with room on the disk
// again: the instance ends with no library page opened since, and its addition is on disk.
TEST_F(MainCompLibrary, AnInstanceEndingWithLibraryChangesKeptNowhereKeepsThemOnceTheDiskHasRoom)
{
    const auto file = defaultLibraryFile();
    const auto stored = libtest::entries(20);
    const auto added = libtest::entry("Added", 3, 3);
    addThenCloseOnAFullDisk(stored, added);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(stored));

    main.reset();
    MessagePump::dispatchPending();
    processor.reset();
    MessagePump::runFor(50);
    EXPECT_TRUE(files.told.empty());
    EXPECT_EQ(juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_EQ(libtest::fileContent(file), libtest::libraryImage(libtest::joined({ stored, added })));
    EXPECT_EQ(DefaultLibraryStore::noteFileFor(file).getSize(), 0) << "no note of changes kept nowhere";
}
} // namespace
