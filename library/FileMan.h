#pragma once

#include "library/FileDialogRunner.h"
#include "library/FileKind.h"
#include "library/LibraryFile.h"
#include "model/ByteArray.h"
#include "model/DSI_Program.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's and the library window's way to the user's files: open and save dialogs whose
// title and wildcard patterns follow a FileKind, whole-file reads, and the readers of the two
// program file formats (a single program file and a program group file). Never shown.
//
// The dialogs are asynchronous: browseForFile, loadSingleProgram and loadProgramGroup return at
// once and report through their callback once the user has answered (true: a file was chosen,
// and for the loaders read successfully). The FileMan must stay alive until then; when it is
// destroyed first, the callback is never called. What happens after the choice is a plain
// function (acceptChoice, readSingleProgram, readProgramGroup) that tests may call directly.
// Message thread only.
class FileMan : public juce::Component
{
public:
    static constexpr int openMode = 98;
    static constexpr int saveMode = 99;

    // Files larger than this are refused rather than read whole: an allocation failure on the
    // host's message thread would take the host down.
    static constexpr juce::int64 maximumFileSize = 16 * 1024 * 1024;

    // Shows its dialogs through the runner of the innermost ScopedFileDialogRunner, or through
    // the system's dialogs when none is installed.
    FileMan();
    // Shows its dialogs through the given runner, which must outlive this object.
    explicit FileMan(FileDialogRunner& runner);
    ~FileMan() override;

    using Done = std::function<void(bool success)>;

    // Sets the title and patterns of the kind (an unknown kind sets no pattern and keeps the
    // title), then shows an open dialog (openMode) or a save dialog (saveMode) proposing
    // defaultName in the user's documents folder; the answer goes through acceptChoice and then
    // to onDone. Any other mode shows nothing and calls onDone(false) before returning.
    void browseForFile(int mode, int kind, const juce::String& defaultName, Done onDone);

    // The dialog's answer: a cancel (an empty file) returns false and keeps chosenFile; else
    // chosenFile := the file, and in saveMode a file whose extension (dot included) has at most
    // 2 characters gets the first pattern's extension appended ("Bank" -> "Bank.fxb").
    bool acceptChoice(int mode, const juce::File& chosen);

    // After a confirmed save dialog: whether chosenFile names an existing file that the dialog did
    // not ask about, because the extension was appended after it answered or because the dialog
    // does not ask before replacing. The caller must then ask (replaceQuestion) before writing.
    bool replacesUnconfirmedFile() const noexcept { return unconfirmedReplacement; }

    // The file's name in double quotes, as every message about a file names it.
    static juce::String quotedName(const juce::File& file);
    // The question the pages and the editor ask before replacing such a file.
    static juce::String replaceQuestion(const juce::File& file);
    // What they show when `what` ("The preset", "The program group" ...) could not be written.
    static juce::String writeFailure(const juce::String& what, const juce::File& file);

    // Empties messageData, asks for a single program file (FileKind::singleProgram) and reads
    // it with readSingleProgram.
    void loadSingleProgram(Done onDone);

    // Reads a single program file: the first system-exclusive message in it when that is this
    // synthesizer's edit-buffer dump (157 bytes, F0 01 32 03) or program dump (159 bytes,
    // F0 01 32 02), or a file of just the 128 raw program bytes. True when a program was read;
    // it is then in resultProgram. The message found is left in messageData.
    bool readSingleProgram(const juce::File& file);

    // Asks for a program group file (FileKind::programGroup) and reads it with readProgramGroup.
    void loadProgramGroup(Done onDone);

    // Reads a program group file: every 159-byte program dump (F0 01 32 02 ... F7) wherever it
    // starts, skipping what lies between. True when at least one was found; the dumps are then
    // back to back in resultProgram->data and in fileData, their number in
    // resultProgram->messageCount. Callers pass them to Bank_Program::loadGroupFromDumps.
    bool readProgramGroup(const juce::File& file);

    // Empties fileData and returns the whole file when it is a regular file of at most
    // maximumFileSize bytes (readUserFile); otherwise an empty array. A missing file or a folder
    // reads as nothing; anything else (isRefusal: a named pipe, a socket or a device, a file too
    // large, one that cannot be read) is refused at once with a message to the user, which
    // refusalText keeps.
    ByteArray readFileData(const juce::File& file);

    // The read of every file the user chose, which says nothing itself: the leftovers of killed
    // saves beside the file are removed (AtomicFileReplacement::removeLeftovers), then the file
    // is read whole if it is a regular file of at most maximumFileSize bytes
    // (LibraryFile::readWholeFile: opened without waiting, read to the end of the file opened).
    // For a caller that tells the user itself why a file was not read.
    static LibraryFile::WholeFile readUserFile(const juce::File& file);
    // Whether such a read refused the file, which the user is then told (with
    // LibraryFile::refusalReason); a missing file or a folder is no refusal.
    static bool isRefusal(const LibraryFile::WholeFile& read);

    // Replaces a file the user chose by the block with writeBlockToFile (atomically; false when it
    // could not), removing the leftovers of killed saves beside it first. Every save of a user's
    // file goes through it; the files the plug-in keeps for itself do not, as they are cleaned
    // when they are loaded.
    static bool writeFile(const juce::MemoryBlock& block, const juce::File& file);

    // The proposed file of a save dialog: the default name made a legal file name, inside the
    // user's documents folder (a name such as "../x" cannot point outside it).
    static juce::File proposedSaveFile(const juce::String& defaultName);

    ByteArray messageData;  // the message taken from the last single program file read
    ByteArray fileData;     // the last file read; after a group read, the dumps found
    juce::File chosenFile;  // the file of the last confirmed dialog
    juce::String dialogTitle;
    juce::StringArray patterns;
    std::unique_ptr<DSI_Program> resultProgram; // the program of the last single program or group read
    juce::String refusalText; // why readFileData last refused a file; empty when it did not

private:
    void setKind(int kind);

    std::unique_ptr<FileDialogRunner> ownRunner;
    FileDialogRunner& runner;
    bool unconfirmedReplacement = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileMan)
};
