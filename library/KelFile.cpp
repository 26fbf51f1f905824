/*
 * Holds a library of programs as one flat byte array of programSize-byte entries and shows it as a
 * scrolling, selectable list. rowEntries maps each shown row to an entry index and is rebuilt by
 * refreshList after every change, optionally filtered to one category; selectedRow indexes rows,
 * while selectedEntry indexes the library. Additions, removals and renames are recorded in
 * journal, and imports fill staging before commitImport moves them in. Scrolling, thumb dragging
 * and repeats are handed to scrollBar, which works on the scroll state passed to it at
 * construction, and listeners hear of rebuilt rows, selection changes and double clicks.
 */
#include "library/KelFile.h"

#include "library/FileMan.h"
#include "library/LibraryEntry.h"
#include "library/LibraryFile.h"
#include "library/ListPainting.h"
#include "look/PictureStore.h"
#include "model/Bank_Program.h"
#include "model/DSI_Program.h"
#include "model/ProgramConstants.h"
#include "model/ProgramName.h"

#include <ArtworkData.h>

#include <algorithm>

// scrollBar receives references to this object's scroll fields, so whatever it changes is exactly
// what paint reads.
KelFile::KelFile()
    : thumbImage(PictureStore::get(ArtworkData::library_thumb_png, ArtworkData::library_thumb_pngSize)),
      scrollBar(*this, *this,
                { scroll, thumbY, rowsPerPixel, scrollRepeatDirection, thumbDragging, dragSelecting, rowCount,
                  rowHeight, thumbHeight, listWidth },
                // A drag-select that scrolls the view takes the thumb along, so the next bar press,
                // wheel step or repeat goes on from what is shown.
                ListScrollBar::DragSelect::movesThumb, ListScrollBar::Thumb::placedAtPress)
{
    setWantsKeyboardFocus(true);
}

KelFile::~KelFile()
{
    // Stops any pending repeat, so timerCallback does not step the bar while the list is being
    // destroyed.
    stopTimer();
}

void KelFile::addListener(KelFileListener* listener)
{
    listeners.add(listener);
}

int KelFile::entryTotal() const noexcept
{
    return entryCount(library);
}

bool KelFile::isEntry(int entryIndex) const noexcept
{
    return entryIndex >= 0 && entryIndex < entryTotal();
}

uint8_t* KelFile::entryData(int entryIndex) noexcept
{
    // No bounds check: callers first test the index with isEntry. Entry 2, for example, starts at
    // byte 2 * programSize.
    return library.data() + (size_t) entryIndex * programSize;
}

int KelFile::visibleRows() const noexcept
{
    return scrollBar.visibleRows();
}

//==============================================================================
void KelFile::refreshList(int mode)
{
    // Every rebuild clears the selection and scrolls to the top; callers that keep either one
    // restore it afterwards.
    filterMode = mode;
    selectedRow = -1;
    selectedEntry = -1;
    scroll.scrollPosition = 0;
    scroll.firstVisibleRow = 0;
    rowEntries.clearQuick();

    const int n = entryTotal();
    rowEntries.ensureStorageAllocated(n);
    const uint8_t* data = library.data();
    // Mode 1 shows only entries whose category byte equals filterCategory; any other mode shows
    // every entry.
    for (int i = 0; i < n; ++i)
        if (mode != 1 || data[(size_t) i * programSize + categoryOffset] == filterCategory)
            rowEntries.add(i);

    rowCount = rowEntries.size();
    repaint();

    // Counted over the whole library, not the filtered rows. Category bytes at or above
    // categoryCounterCount are not counted.
    categoryCounts.fill(0);
    for (int i = 0; i < n; ++i)
    {
        const int category = data[(size_t) i * programSize + categoryOffset];
        if (category < categoryCounterCount)
            ++categoryCounts[(size_t) category];
    }

    listeners.call(*this, [](KelFileListener& l) { l.kelFileChanged(KelFileListener::rowsRebuilt, 100); });
}

void KelFile::notifySelection()
{
    const int entry = selectedEntry;
    listeners.call(*this, [entry](KelFileListener& l) { l.kelFileChanged(KelFileListener::selectionChanged, entry); });
}

void KelFile::selectRow(int row)
{
    // Rows outside the list are ignored, and so is every row of an empty list.
    if (row < 0 || row >= rowCount)
        return;

    selectedRow = row;
    selectedEntry = rowEntries[row];
    scroll.firstVisibleRow = ScrollArithmetic::firstRowShowing(row, scroll.firstVisibleRow, rowCount, visibleRows());
    // The thumb follows the view, so the next wheel or bar step continues from what is shown.
    scroll.scrollPosition = scroll.firstVisibleRow;

    notifySelection();
    repaint();
}

void KelFile::selectRowShowingEntry(int entryIndex)
{
    // Unlike selectRow, this leaves the view where it is. An entry that the filter hides leaves
    // the selection unchanged.
    const int row = rowEntries.indexOf(entryIndex);
    if (row < 0)
        return;

    selectedRow = row;
    selectedEntry = entryIndex;
    repaint();
    notifySelection();
}

//==============================================================================
bool KelFile::addProgramEntry(const juce::String& name, const ByteArray& program)
{
    DSI_Program entry;
    // Bytes of any other length are ignored, so only the name is set on a default entry; resize
    // then pads or trims it to exactly programSize.
    if (program.size() == (size_t) programSize)
        entry.setProgramData(program);
    entry.setProgramName(name);
    entry.data.resize(programSize, 0);

    // Read before the search, so the selection test below can tell whether the filter would hide
    // the entry.
    const int category = entry.data[categoryOffset];

    // The entry that holds these bytes: the one that already held them, or the new last one.
    int entryIndex = findEntry(library, entry.data.data());
    // Identical bytes already in the library are neither added nor journaled again; that entry is
    // only selected.
    if (entryIndex < 0)
    {
        // The grown count is checked against the file limit first, so a full library returns false
        // and stays unchanged.
        if (! LibraryFile::fitsInFile(entryTotal() + 1))
            return false;
        appendEntryIfNew(library, entry.data.data(), programSize);
        entryIndex = entryTotal() - 1;
        journal.added(entry.data.data());
    }

    refreshList(filterMode);

    // Selection is skipped when the current category filter hides the entry.
    if (rowCount > 0 && (filterMode != 1 || category == filterCategory))
        selectRowShowingEntry(entryIndex);
    return true;
}

int KelFile::importRawEntries(const ByteArray& data, int offset)
{
    staging.clear();

    // A negative offset counts as 0. Example: 300 bytes at offset 10 with 128-byte programs give
    // 290 / 128 = 2 entries, and the 34 trailing bytes are dropped.
    const auto start = (size_t) std::max(0, offset);
    if (data.size() < start + (size_t) programSize)
        return 0;

    staging = distinctEntries(data.data() + start, (data.size() - start) / (size_t) programSize);
    return entryCount(staging);
}

int KelFile::importBankPrograms(const Bank_Program& group, int count)
{
    ByteArray programs;
    // A zero or negative count copies no programs and leaves staging with no entries.
    programs.reserve((size_t) std::max(0, count) * programSize);
    for (int i = 0; i < count; ++i)
    {
        const auto program = programAt(group.data, i);
        programs.insert(programs.end(), program.begin(), program.end());
    }
    staging = distinctEntries(programs.data(), (size_t) std::max(0, count));
    return entryCount(staging);
}

int KelFile::importLibraryFileData(const ByteArray& fileData)
{
    staging = LibraryFile::importFileEntries(fileData);
    return entryCount(staging);
}

bool KelFile::commitImport(bool append)
{
    const int staged = entryCount(staging);
    // Nothing staged counts as success and changes nothing.
    if (staged == 0)
        return true;
    // Existing entries count toward the limit only when appending, since a replace starts from an
    // empty library.
    if (! LibraryFile::fitsInFile((append ? (juce::int64) entryTotal() : 0) + staged))
        return false;

    if (! append)
    {
        // On a replace, every old entry is journaled as removed before the library is cleared.
        journal.removedAll(library);
        library.clear();
    }
    // Trims any partial trailing entry, so the staged bytes start on an entry boundary.
    library.resize((size_t) entryTotal() * programSize);
    library.insert(library.end(), staging.begin(), staging.begin() + (std::ptrdiff_t) staged * programSize);
    journal.addedAll(staging);

    // Mode 0 drops any category filter after an import.
    refreshList(0);
    return true;
}

void KelFile::removeEntry(int entryIndex)
{
    if (! isEntry(entryIndex))
        return;

    // Journaled before the erase, while entryData still points at the bytes being removed.
    journal.removed(entryData(entryIndex));
    const auto at = library.begin() + (std::ptrdiff_t) entryIndex * programSize;
    library.erase(at, at + programSize);
    refreshList(filterMode);
}

void KelFile::clearLibrary()
{
    journal.removedAll(library);
    library.clear();
    refreshList(0);
}

void KelFile::renameEntry(int entryIndex, const juce::String& name, int category)
{
    if (! isEntry(entryIndex))
        return;

    // A copy taken before the change, for the journal's before-and-after record.
    const LibraryEntry before = programAt(library, entryIndex);
    const int base = entryIndex * programSize;
    writeProgramName(library, base, name);
    // A negative category keeps the entry's current category byte.
    if (category >= 0)
        library[(size_t) (base + categoryOffset)] = (uint8_t) category;
    journal.renamed(before.data(), entryData(entryIndex));
}

//==============================================================================
bool KelFile::writeLibraryFile(const juce::File& file)
{
    return FileMan::writeFile(LibraryFile::image(library), file);
}

void KelFile::replaceLibrary(ByteArray entries)
{
    library = std::move(entries);
    // Trims a partial trailing entry from the given bytes.
    library.resize((size_t) entryTotal() * programSize);
    // The journal is cleared instead of recording this change, so the new contents become its
    // starting point.
    journal.clear();
    refreshList(0);
}

void KelFile::takeMergedLibrary(ByteArray entries)
{
    // Selection and view are captured before the swap, because refreshList resets both.
    const bool hadSelection = isEntry(selectedEntry);
    const LibraryEntry selected = programAt(library, selectedEntry);
    const auto view = scroll;

    library = std::move(entries);
    refreshList(filterMode);

    // The same entry selected again, quietly: applying it again would undo the user's edits of
    // the current program since it was chosen.
    if (hadSelection)
    {
        // Found again by its bytes, since its index may differ in the merged library.
        const int entryIndex = findEntry(library, selected.data());
        const int row = entryIndex >= 0 ? rowEntries.indexOf(entryIndex) : -1;
        if (row >= 0)
        {
            selectedRow = row;
            selectedEntry = entryIndex;
        }
    }
    // Example: 50 rows with 20 visible give lastTop 30, so a saved top row of 40 becomes 30.
    const int lastTop = std::max(0, rowCount - visibleRows());
    scroll.firstVisibleRow = juce::jlimit(0, lastTop, view.firstVisibleRow);
    scroll.scrollPosition = juce::jlimit(0, lastTop, view.scrollPosition);
    repaint();
}

void KelFile::saveLibraryAs(ReplaceQuestion askToReplace, SaveDone done, SaveRefusal refuse)
{
    // An empty library opens no dialog and reports cancelled.
    if (entryTotal() == 0)
    {
        if (done)
            done(SaveResult::cancelled, {});
        return;
    }

    // Kept in saveDialog so it outlives the dialog. A second save replaces it, and the earlier
    // dialog's callback then never runs.
    saveDialog = std::make_unique<FileMan>();
    saveDialog->browseForFile(
        FileMan::saveMode, FileKind::saveProgramLibrary, "Untitled",
        [self = juce::Component::SafePointer<KelFile>(this), askToReplace = std::move(askToReplace), done = std::move(done),
         refuse = std::move(refuse)](bool confirmed) {
            if (self == nullptr)
                return;

            // Copied, so the write still uses this file if saveDialog is replaced before the user
            // answers a question.
            const auto file = self->saveDialog->chosenFile;
            // Also guarded by a SafePointer, because askToReplace may call it later, after this
            // list is gone.
            auto writeOrCancel = [self, file, done](bool write) {
                if (self == nullptr)
                    return;
                const auto result = ! write ? SaveResult::cancelled
                                            : self->writeLibraryFile(file) ? SaveResult::saved : SaveResult::failed;
                if (done)
                    done(result, result == SaveResult::cancelled ? juce::File() : file);
            };

            // Order matters: a cancel ends the save first, a refusal comes before any replace
            // question, and an unconfirmed replacement is written only after askToReplace answers
            // yes.
            if (! confirmed)
                writeOrCancel(false);
            else if (refuse && refuse(file))
            {
                if (done)
                    done(SaveResult::refused, file);
            }
            else if (! self->saveDialog->replacesUnconfirmedFile())
                writeOrCancel(true);
            else if (askToReplace) // nothing replaces a file the user was not asked about
                askToReplace(file, writeOrCancel);
            else
                writeOrCancel(false);
        });
}

//==============================================================================
ListPainting::Look KelFile::look() const
{
    return { backgroundColour, listWidth, rowHeight, rowColours, numberFontHeight, nameFontHeight, categoryFontHeight };
}

void KelFile::paintRow(juce::Graphics& g, int row, int entryIndex, bool selected) const
{
    // Rows are numbered from 1 on screen.
    ListPainting::paintRow(g, look(), row + 1, entryNameText(library, entryIndex),
                           entryCategoryText(entryCategory(library, entryIndex)), selected);
}

void KelFile::paint(juce::Graphics& g)
{
    const int v = visibleRows();
    // Paints at most the visible rows, and fewer when the list is shorter.
    ListPainting::paintRows(g, look(), scroll.firstVisibleRow, std::min(v, rowCount), rowCount,
                            [this](juce::Graphics& rowImage, int row, int) {
                                paintRow(rowImage, row, rowEntries.getUnchecked(row), row == selectedRow);
                            });

    // The thumb is recomputed on each paint, so it always follows the current scroll position.
    scrollBar.updateThumb();

    if (ScrollArithmetic::needsScrollBar(rowCount, v))
        ListPainting::paintScrollBar(g, listWidth, scrollBarWidth, getHeight(), thumbImage, thumbY, false);
}

void KelFile::resized()
{
    thumbY = scrollBar.currentThumbTop();
}

//==============================================================================
void KelFile::mouseDown(const juce::MouseEvent& event)
{
    // Focus goes only to a list on screen.
    if (isShowing())
        grabKeyboardFocus();

    // The bar takes every press outside the rows.
    if (! scrollBar.press(event.x, event.y))
        return;

    // The row is stored even when negative, which clears the highlight; selectedEntry keeps its
    // old value, and no listener is told.
    selectedRow = ScrollArithmetic::rowAt(event.y, rowHeight, scroll.firstVisibleRow, rowCount);
    if (rowCount > 0 && selectedRow >= 0)
    {
        selectedEntry = rowEntries[selectedRow];
        notifySelection();
    }
    repaint();
}

void KelFile::timerCallback()
{
    scrollBar.repeatStep();
}

void KelFile::mouseUp(const juce::MouseEvent&)
{
    // Ends the repeat steps that timerCallback drives while the mouse button is held.
    stopTimer();
}

void KelFile::mouseDrag(const juce::MouseEvent& event)
{
    scrollBar.drag(event.y);
}

void KelFile::mouseDoubleClick(const juce::MouseEvent&)
{
    // Both arguments are always 0; listeners take the entry from the selection made by the
    // preceding press.
    listeners.call(*this, [](KelFileListener& l) { l.kelFileDoubleClicked(0, 0); });
}

void KelFile::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    scrollBar.wheel(wheel.deltaY);
}
