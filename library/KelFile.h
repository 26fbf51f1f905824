#pragma once

#include "controls/widgets/KelListenerList.h"
#include "controls/widgets/KelWidget.h"
#include "library/KelFileListener.h"
#include "library/LibraryJournal.h"
#include "library/ListPainting.h"
#include "library/ListScrollBar.h"
#include "library/ScrollArithmetic.h"
#include "model/ByteArray.h"

#include <array>
#include <functional>
#include <memory>

class Bank_Program;
class FileMan;

// The program library and its list view in one: the entries (128 program bytes each, back to
// back in `library`), a staging area for imports, the category filter with its per-category
// counts, and the list that shows one row per entry passing the filter, with a selection and a
// scroll bar of its own. It also writes the library file (LibraryFile.h).
//
// The library page creates one, sets its look through the public fields, is its only listener
// and carries out the user's commands on it. Rows refer to entries by index, so filtering copies
// no entry. Every change of the library or of the filter rebuilds the rows and clears the
// selection. Message thread only.
class KelFile : public KelWidget, public juce::Timer
{
public:
    static constexpr int categoryCounterCount = 30;

    KelFile();
    ~KelFile() override;

    void addListener(KelFileListener* listener);

    // filterMode := mode (1: only entries whose byte 93 is filterCategory; any other mode: every
    // entry); rebuilds the rows and the category counts, clears the selection, puts the view at
    // the top and tells the listeners 202.
    void refreshList(int mode);

    // Selects a row and brings it into view; tells the listeners 201. A row outside the list
    // changes nothing. The editor's Up and Down keys call it with selectedRow -/+ 1.
    void selectRow(int row);

    // Adds a program under a name as a new entry (the name cut to 16 characters, padded, and
    // characters outside 0x14..0x9F made blanks), unless a byte-identical entry exists; then the
    // rows are rebuilt. When the new entry passes the filter the row that shows it is selected;
    // when it was a duplicate, the row of the existing entry is selected (when it passes).
    // A library already holding LibraryFile::maxEntries takes no new entry: false, nothing changes.
    bool addProgramEntry(const juce::String& name, const ByteArray& program);

    // Stages the 128-byte records of the data from the offset on; records repeated inside the
    // data are staged once. Returns the number staged.
    int importRawEntries(const ByteArray& data, int offset);

    // Stages the first count programs of the group (bytes beyond its data read as 0), each once.
    int importBankPrograms(const Bank_Program& group, int count);

    // Stages what a file picked for the library import holds: a file that begins with the
    // library's head marker gives its records from byte 13; any other file is read as a program
    // group file (every 159-byte program dump in it), so a group file gives its programs rather
    // than slices of its dumps. Returns the number staged.
    int importLibraryFileData(const ByteArray& fileData);

    // Appends the staged entries to the library (no duplicate test against it), or replaces the
    // library by them; then the rows are rebuilt without filter. Nothing happens when nothing is
    // staged. The staging area keeps its entries. A library that would then hold more than
    // LibraryFile::maxEntries (a file that could not be read back) is refused: false, nothing
    // changes.
    bool commitImport(bool append);

    // Removes the entry (the entries behind it move up) and rebuilds the rows under the current
    // filter. An index outside the library changes nothing.
    void removeEntry(int entryIndex);

    // Empties the library and rebuilds the rows without filter.
    void clearLibrary();

    // Gives the entry a new name (cut to 16 characters, padded, characters outside 0x14..0x9F
    // made blanks) and, when category >= 0, that category. The rows are not rebuilt.
    void renameEntry(int entryIndex, const juce::String& name, int category);

    // Writes the library as a library file, atomically: the old file stays whole until every byte
    // of the new one is on disk. An empty library is written as the two markers alone. False
    // when the file could not be written.
    bool writeLibraryFile(const juce::File& file);

    // The library read from a file: replaces the library, rebuilds the rows without filter and
    // empties the journal (the library is what the file holds).
    void replaceLibrary(ByteArray entries);

    // The library as written after this page's changes were merged into another instance's: the
    // rows are rebuilt under the current filter, keeping the view and the selected entry (by its
    // bytes) without applying the selection again.
    void takeMergedLibrary(ByteArray entries);

    // Whether the library changed since it was last read from its file or since the last write
    // took its changes (the default library's store also counts a write still running).
    bool hasUnwrittenChanges() const noexcept { return ! journal.isEmpty(); }

    enum class SaveResult { saved, cancelled, failed, refused };
    using SaveDone = std::function<void(SaveResult, const juce::File&)>;
    // Asks the user whether to replace the file and later calls the answer once with the choice
    // (or never, when the asker went first).
    using ReplaceQuestion = std::function<void(const juce::File& file, std::function<void(bool replace)> answer)>;
    // Whether the chosen file must not be written by a save (a file written by other means, such
    // as the default library); the refuser tells the user why.
    using SaveRefusal = std::function<bool(const juce::File& file)>;

    // Asks for a file ("Save Prophet~5/10 Program Library", "*.p5_l", proposed name "Untitled")
    // and writes the library there. A file that `refuse` refuses is not written and nothing is
    // asked about it (refused). When the file exists and the dialog did not ask about it (the
    // extension was added after it), askToReplace asks first and NO counts as a cancel. done is
    // called once with the outcome and the file (none when cancelled), unless this list is
    // deleted first. An empty library asks nothing and reports cancelled.
    void saveLibraryAs(ReplaceQuestion askToReplace, SaveDone done, SaveRefusal refuse = {});

    // The number of entries in the library.
    int entryTotal() const noexcept;
    // Whether entryIndex names an entry of the library.
    bool isEntry(int entryIndex) const noexcept;
    // Pointer to the 128 bytes of entry i (which must exist).
    uint8_t* entryData(int entryIndex) noexcept;
    // The whole rows that fit in the list's height.
    int visibleRows() const noexcept;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void timerCallback() override;

    // Draws the row image of row `row` (the row's number is row + 1) for the entry, as selected
    // or not: listWidth - 4 by rowHeight pixels.
    void paintRow(juce::Graphics& g, int row, int entryIndex, bool selected) const;

    KelListenerList<KelFileListener> listeners;
    juce::uint32 backgroundColour = 0xff373535;
    int filterMode = 0;
    std::array<int, categoryCounterCount> categoryCounts {};
    int filterCategory = 0;
    int rowHeight = 34;
    int rowCount = 0;
    ByteArray library;
    ByteArray staging;
    int selectedRow = -1;
    int scrollRepeatDirection = 0; // 1 up, 0 down: the auto-repeat while the bar is held
    juce::Array<int> rowEntries;   // library index of each row's entry, in library order
    int selectedEntry = -1;
    int listWidth = 242;
    int thumbHeight = 43;
    int scrollBarWidth = 36;
    // Number, name and category text of an unselected row, then of the selected row.
    std::array<juce::uint32, 6> rowColours { 0xffaaaaaa, 0xffcccccc, 0xffbbbbbb, 0xffeeeeee, 0xffffffff, 0xffffffff };
    float rowsPerPixel = 0.0f;
    int thumbY = 0;
    int numberFontHeight = 14;
    int nameFontHeight = 15;
    int categoryFontHeight = 12;
    bool dragSelecting = false;
    bool thumbDragging = false;
    juce::Image thumbImage;
    // The scroll position, the position last asked for and the row at the top of the view.
    ScrollArithmetic::ScrollState scroll;
    // The changes of the library since it was last read from its file or since a write took
    // them (a write that does not land gives them back).
    LibraryJournal journal;

private:
    void notifySelection();
    void selectRowShowingEntry(int entryIndex);
    // The look fields above, as the shared painting takes them.
    ListPainting::Look look() const;

    std::unique_ptr<FileMan> saveDialog;
    // The scroll bar's presses, its repeat, the thumb drag, drag-selects and the wheel.
    ListScrollBar scrollBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KelFile)
};
