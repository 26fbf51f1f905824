// A second plug-in instance in a process of its own, for the tests of two processes on one
// default library (LibraryProcessesTest): a library page on a real processor, loaded from the
// default library of $XDG_CONFIG_HOME (the test's folder), driven through its buttons and
// question overlay as a user would, with its own timed writes and its close.
//
//   varnex_library_peer random <prefix> <seed> <operations>
//       Random additions, deletions and renames of this process's own entries (named <prefix>
//       and a number), a few milliseconds apart, the page's writes 20 ms after a change.
//   varnex_library_peer pause <prefix> <sync folder>
//       Adds one entry and writes it; the write stops just before its rename (the store's test
//       hook): it makes <sync>/paused and waits for <sync>/go. Then the page closes.
//   varnex_library_peer add-close <prefix> <sync folder>
//       Adds one entry, makes <sync>/closing and closes the page at once.
//   varnex_library_peer add-write-close <prefix>
//       Adds one entry, lets the page's timed write run to its end, then closes the page.
//
// Options, before the mode:
//   --held-lock-errno=<n>
//       Every advisory lock of the process is answered as by flock, but a lock held elsewhere
//       with errno n instead of EWOULDBLOCK (13, EACCES, as the Linux SMB client answers).
//   --as-nobody
//       Run as root, the program first becomes the user and group 65534 (nobody), so that
//       permissions hold for it; when the system refuses, it prints "cannot-drop <why>" and
//       ends with 77 before it touches anything.
//
// At the end it prints one line per entry of its own that it keeps ("kept <name>"), per entry it
// deleted or renamed away ("gone <name>"), and what the page told at its close ("told <text>").

#include "device/FileLockAnswers.h"
#include "device/VarnexAudioProcessor.h"
#include "library/LibClass.h"
#include "library/LibraryEntry.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/ProgramConstants.h"
#include "support/AnsweringFileDialogRunner.h"
#include "support/InMemoryMidiDevice.h"
#include "support/MessagePump.h"
#include "support/MouseEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <unistd.h>

namespace
{
juce::File syncFolder;

// The store's hook on the writing thread: stopped between the check and the rename.
void waitAtTheRename()
{
    syncFolder.getChildFile("paused").create();
    while (! syncFolder.getChildFile("go").exists())
        juce::Thread::sleep(1);
}

class Peer
{
public:
    explicit Peer(const juce::String& namePrefix)
        : prefix(namePrefix), device(std::make_shared<InMemoryMidiDevice>()), scope(dialogs)
    {
        processor = std::make_unique<VarnexAudioProcessor>(device, 0);
        page = std::make_unique<LibClass>(processor.get());
        page->setBounds(0, 0, 1000, 528);
        page->loadDefaultLibrary();
        answerNotice();
    }

    void shortenWrites(int ms) { page->writeDelay = ms; }

    void add(std::mt19937& random)
    {
        ByteArray program((size_t) programSize);
        for (auto& byte : program)
            byte = (uint8_t) (random() % 100);
        {
            const juce::ScopedLock sl(processor->engine.lock);
            processor->engine.programGroup->setCurrentFromBlock(program);
        }
        const auto name = nextName();
        click(LibClass::addCurrentButton);
        if (! overlayShown())
            return;
        page->inputOverlay->textField.setText(name);
        confirm();
        answerNotice();
        own.push_back(name);
    }

    void remove(size_t which)
    {
        if (! select(which))
            return;
        click(LibClass::deleteButton);
        confirm();
        gone.push_back(own[which]);
        own.erase(own.begin() + (std::ptrdiff_t) which);
    }

    void rename(size_t which)
    {
        if (! select(which))
            return;
        const auto name = nextName();
        click(LibClass::renameButton);
        page->inputOverlay->textField.setText(name);
        confirm();
        gone.push_back(own[which]);
        own[which] = name;
    }

    size_t ownCount() const { return own.size(); }

    void pump(int ms)
    {
        MessagePump::runFor(ms);
        answerNotice();
    }

    // The page's own timed write, now.
    void writeSoon()
    {
        page->timerCallback();
        while (page->defaultLibrary.isWriting())
            pump(1);
    }

    void close()
    {
        page.reset();
        for (const auto& name : own)
            std::cout << "kept " << name << "\n";
        for (const auto& name : gone)
            std::cout << "gone " << name << "\n";
        for (const auto& told : dialogs.told)
            std::cout << "told " << told.message << "\n";
        std::cout.flush();
        processor.reset();
    }

private:
    juce::String nextName() { return prefix + juce::String(++counter); }

    bool overlayShown() const { return page->inputOverlay != nullptr && page->inputOverlay->isVisible(); }

    void click(int index) { page->buttons[index]->mouseDown(MouseEvents::at(*page->buttons[index], 5.0f, 5.0f)); }

    void confirm()
    {
        if (! overlayShown())
            return;
        auto& button = page->inputOverlay->confirmButton;
        button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
    }

    // A notice (a merge, a write that failed) is read and put away, as the user would.
    void answerNotice()
    {
        while (overlayShown() && page->inputOverlay->noButton.isVisible() && ! page->inputOverlay->confirmButton.isVisible())
        {
            std::cout << "notice " << page->inputOverlay->messageLabel.getText().trim() << "\n";
            auto& button = page->inputOverlay->noButton;
            button.mouseDown(MouseEvents::at(button, 5.0f, 5.0f));
        }
    }

    // Selects the row of one of this process's entries, found by its name.
    bool select(size_t which)
    {
        auto& list = *page->list;
        if (list.filterMode != 0)
            page->categoryClicked(CatContainer::allButton, nullptr);
        const auto wanted = own[which].paddedRight(' ', nameLength);
        for (int row = 0; row < list.rowCount; ++row)
            if (entryNameText(list.library, list.rowEntries[row]) == wanted)
            {
                list.selectRow(row);
                return true;
            }
        std::cout << "missing " << own[which] << "\n";
        return false;
    }

    juce::String prefix;
    std::shared_ptr<InMemoryMidiDevice> device;
    AnsweringFileDialogRunner dialogs;
    ScopedFileDialogRunner scope;
    std::unique_ptr<VarnexAudioProcessor> processor;
    std::unique_ptr<LibClass> page;
    std::vector<juce::String> own, gone;
    int counter = 0;
};

int runRandom(const juce::String& prefix, unsigned seed, int operations)
{
    std::mt19937 random(seed);
    Peer peer(prefix);
    peer.shortenWrites(20);
    for (int i = 0; i < operations; ++i)
    {
        const auto kind = random() % 100;
        if (peer.ownCount() == 0 || kind < 45)
            peer.add(random);
        else if (kind < 75)
            peer.remove(random() % peer.ownCount());
        else
            peer.rename(random() % peer.ownCount());
        peer.pump((int) (random() % 4));
    }
    peer.close();
    return 0;
}

int runPaused(const juce::String& prefix)
{
    std::mt19937 random(7);
    Peer peer(prefix);
    DefaultLibraryStore::beforeReplace = waitAtTheRename;
    peer.add(random);
    peer.writeSoon();
    DefaultLibraryStore::beforeReplace = nullptr;
    peer.close();
    return 0;
}

int runAddAndClose(const juce::String& prefix)
{
    std::mt19937 random(11);
    Peer peer(prefix);
    peer.add(random);
    syncFolder.getChildFile("closing").create();
    peer.close();
    return 0;
}

int runAddWriteAndClose(const juce::String& prefix)
{
    std::mt19937 random(13);
    Peer peer(prefix);
    peer.add(random);
    peer.writeSoon();
    peer.close();
    return 0;
}

// Root becomes nobody (65534): groups first, then the group, then the user, as the user could
// change nothing after. False, with the reason printed, when the system refuses.
bool becomeNobody()
{
    if (::geteuid() != 0)
        return true;
    constexpr uid_t nobody = 65534;
    constexpr gid_t nogroup = 65534;
    const char* step = nullptr;
    if (::setgroups(0, nullptr) != 0)
        step = "setgroups";
    else if (::setgid(nogroup) != 0)
        step = "setgid";
    else if (::setuid(nobody) != 0)
        step = "setuid";
    if (step != nullptr)
    {
        std::cout << "cannot-drop " << step << ": " << std::strerror(errno) << std::endl;
        return false;
    }
    if (::geteuid() != nobody || ::setuid(0) == 0)
    {
        std::cout << "cannot-drop setuid: root could be taken back" << std::endl;
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    // The options come first, and are taken before anything else is done.
    int first = 1;
    std::unique_ptr<HeldLocksAnswering> heldLocks;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first)
    {
        const juce::String option(argv[first]);
        if (option.startsWith("--held-lock-errno="))
            heldLocks = std::make_unique<HeldLocksAnswering>(option.fromFirstOccurrenceOf("=", false, false).getIntValue());
        else if (option == "--as-nobody")
        {
            if (! becomeNobody())
                return 77;
        }
        else
        {
            std::cerr << "unknown option " << argv[first] << "\n";
            return 2;
        }
    }
    argc -= first - 1;
    argv += first - 1;

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String mode = argc > 1 ? argv[1] : "";
    const juce::String prefix = argc > 2 ? argv[2] : "";
    int result = 2;
    if (mode == "random" && argc == 5)
        result = runRandom(prefix, (unsigned) juce::String(argv[3]).getIntValue(), juce::String(argv[4]).getIntValue());
    else if ((mode == "pause" || mode == "add-close") && argc == 4)
    {
        syncFolder = juce::File(juce::String(argv[3]));
        result = mode == "pause" ? runPaused(prefix) : runAddAndClose(prefix);
    }
    else if (mode == "add-write-close" && argc == 3)
        result = runAddWriteAndClose(prefix);
    else
        std::cerr << "usage: varnex_library_peer [--held-lock-errno=<n>] [--as-nobody] random <prefix> <seed> <operations>"
                     " | pause|add-close <prefix> <sync folder> | add-write-close <prefix>\n";
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
