/*
 * Turns a file kind into a dialog title and filter, runs open and save dialogs through a
 * FileDialogRunner, and reads the chosen file into program data. browseForFile calls setKind and
 * builds a Request, then hands the runner a callback that passes through acceptChoice before
 * reaching the caller's Done. loadSingleProgram and loadProgramGroup put a reader after that
 * choice. The readers share fileData, messageData and resultProgram, and every read goes through
 * readFileData, which reports refused files through the same runner that shows the dialogs.
 */
#include "library/FileMan.h"

#include "device/AtomicFileReplacement.h"
#include "device/SettingsFiles.h"
#include "library/JuceFileDialogRunner.h"
#include "library/LibraryFile.h"
#include "library/ScopedFileDialogRunner.h"
#include "model/ProgramConstants.h"
#include "model/ProgramDumpLayout.h"

#include <algorithm>

namespace
{
// One row per kind. setKind copies the title and patterns of the matching row, and acceptChoice
// appends the first pattern's extension to a short save name.
struct KindRow
{
    int kind;
    const char* title;
    std::initializer_list<const char*> patterns;
};

// A kind with no row here keeps the previous title and ends up with no patterns, because setKind
// clears them before searching.
const KindRow kindTable[] = {
    { FileKind::singleProgram, "Load Single Prophet~5/10 Program", { "*.p5_p", "*.syx" } },
    { FileKind::programGroup, "Load Prophet~5/10 Program Group", { "*.p5_b", "*.syx" } },
    { FileKind::programLibrary, "Load Prophet~5/10 Program Library", { "*.p5_l", "*.p5_b" } },
    { FileKind::presetBank, "Load FX Preset Bank", { "*.fxb" } },
    { FileKind::preset, "Load FX Preset", { "*.fxp" } },
    { FileKind::saveSingleProgram, "Save Prophet~5/10 Program", { "*.p5_p", "*.syx" } },
    { FileKind::saveProgramGroup, "Save Prophet~5/10 Program Group", { "*.p5_b", "*.syx" } },
    { FileKind::saveProgramLibrary, "Save Prophet~5/10 Program Library", { "*.p5_l" } },
    { FileKind::savePresetBank, "Save FX Preset Bank", { "*.fxb" } },
    { FileKind::savePreset, "Save FX Preset", { "*.fxp" } },
};

// A message of the given dump kind: its length and its first four bytes.
bool isDump(const uint8_t* message, size_t length, size_t dumpSize, uint8_t command)
{
    // The && chain stops at the length test, so a message of another length never has its first
    // four bytes read.
    return length == dumpSize && message[0] == SysexBytes::start && message[1] == SysexBytes::manufacturer
           && message[2] == SysexBytes::device && message[3] == command;
}

// Kept as size_t so they compare with ByteArray sizes without mixing signed and unsigned values.
constexpr size_t programDumpSize = static_cast<size_t>(ProgramDump::size);
constexpr size_t editBufferDumpSize = static_cast<size_t>(EditBufferDump::size);

// Smallest file either reader looks into.
constexpr size_t smallestReadableFile = 10;
} // namespace

// An installed ScopedFileDialogRunner is used when one exists at construction; only when none
// exists is a system runner created and owned. runner's initializer reads ownRunner, which works
// because ownRunner is declared first in the class.
FileMan::FileMan()
    : ownRunner(ScopedFileDialogRunner::current() != nullptr ? nullptr : std::make_unique<JuceFileDialogRunner>()),
      runner(ownRunner != nullptr ? *ownRunner : *ScopedFileDialogRunner::current())
{
}

// ownRunner stays null here, so the destructor deletes no runner.
FileMan::FileMan(FileDialogRunner& runnerToUse)
    : runner(runnerToUse)
{
}

FileMan::~FileMan() = default;

void FileMan::setKind(int kind)
{
    // Cleared before the search, so a kind with no row leaves no filter behind from the previous
    // kind.
    patterns.clear();

    for (const auto& row : kindTable)
    {
        if (row.kind != kind)
            continue;

        dialogTitle = row.title;
        for (const auto* pattern : row.patterns)
            patterns.add(pattern);
    }
}

juce::File FileMan::proposedSaveFile(const juce::String& defaultName)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);

    // createLegalFileName drops the separators, but a name of dots alone would still climb out.
    const auto legalName = juce::File::createLegalFileName(defaultName);
    // An empty or dots-only name returns the documents folder itself, so the dialog opens there
    // with no name proposed.
    if (legalName.isEmpty() || legalName.containsOnly("."))
        return documents;

    // Put together by hand: JUCE's getChildFile takes a name starting with "~" for a path of its
    // own (a home folder), which a program name may well be.
    const juce::File proposed(juce::File::addTrailingSeparator(documents.getFullPathName()) + legalName);
    // Any name that still resolves outside the documents folder falls back to the folder itself.
    return proposed.getParentDirectory() == documents ? proposed : documents;
}

void FileMan::browseForFile(int mode, int kind, const juce::String& defaultName, Done onDone)
{
    // The kind is set before the mode check, so even a refused mode leaves this kind's title and
    // patterns in place.
    setKind(kind);

    if (mode != openMode && mode != saveMode)
    {
        if (onDone)
            onDone(false);
        return;
    }

    FileDialogRunner::Request request;
    request.save = mode == saveMode;
    // A dialog that may or may not ask (Linux: zenity and JUCE's own box ask when told, kdialog
    // never does) is told not to, and the caller asks: the user hears the question once.
    request.warnBeforeReplacing = request.save && runner.confirmsReplacing();
    request.title = dialogTitle;
    request.filter = patterns.joinIntoString(";");
    if (request.save)
        request.initialFile = proposedSaveFile(defaultName);

    // browseForFile has returned by the time the dialog answers, so mode and onDone are captured
    // by value. The SafePointer drops the answer, and with it onDone, when this FileMan is gone.
    runner.run(request, [self = juce::Component::SafePointer<FileMan>(this), mode, onDone = std::move(onDone)](const juce::File& chosen) {
        if (self == nullptr)
            return;

        const bool confirmed = self->acceptChoice(mode, chosen);
        if (onDone)
            onDone(confirmed);
    });
}

bool FileMan::acceptChoice(int mode, const juce::File& chosen)
{
    // Cleared first, so a cancel never leaves a replacement flag from an earlier save.
    unconfirmedReplacement = false;
    if (chosen == juce::File())
        return false;

    chosenFile = chosen;

    // Example: saving "Bank" as a preset bank gives an empty extension, so ".fxb" (patterns[0]
    // without its "*") is appended to make "Bank.fxb". "Bank.p" has the two-character extension
    // ".p", so it becomes "Bank.p.fxb".
    if (mode == saveMode && chosen.getFileExtension().length() <= 2 && ! patterns.isEmpty())
        chosenFile = juce::File(chosen.getFullPathName() + patterns[0].substring(1));

    // The dialog asked about the name the user confirmed, not about the one with the extension.
    unconfirmedReplacement = mode == saveMode && chosenFile.existsAsFile()
                             && (chosenFile != chosen || ! runner.confirmsReplacing());
    return true;
}

juce::String FileMan::quotedName(const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}

juce::String FileMan::replaceQuestion(const juce::File& file)
{
    return quotedName(file) + " already exists. Replace it?";
}

juce::String FileMan::writeFailure(const juce::String& what, const juce::File& file)
{
    return what + " could not be written to " + quotedName(file) + "; nothing was changed.";
}

void FileMan::loadSingleProgram(Done onDone)
{
    // Emptied before the dialog, so a cancelled dialog leaves no message from an earlier read.
    messageData.clear();

    browseForFile(openMode, FileKind::singleProgram, {},
                  [self = juce::Component::SafePointer<FileMan>(this), onDone = std::move(onDone)](bool confirmed) {
                      // The file is read only after a confirmed choice on a live FileMan; a
                      // cancel, a destroyed FileMan and a failed read all reach onDone as false.
                      const bool read = confirmed && self != nullptr && self->readSingleProgram(self->chosenFile);
                      if (onDone)
                          onDone(read);
                  });
}

bool FileMan::readSingleProgram(const juce::File& file)
{
    messageData.clear();
    // A refused or missing file comes back empty, and the size test below turns that into false.
    fileData = readFileData(file);

    if (fileData.size() < smallestReadableFile)
        return false;

    // The message starts at the first F0 anywhere in the file, so any bytes before it are skipped.
    const auto start = std::find(fileData.begin(), fileData.end(), SysexBytes::start);

    // A file of just the program bytes: a program never holds an F0 byte.
    if (fileData.size() == static_cast<size_t>(programSize) && start == fileData.end())
    {
        resultProgram = std::make_unique<DSI_Program>();
        return resultProgram->loadFromSysex(fileData.data(), programSize);
    }

    if (start == fileData.end())
        return false;

    // The message ends at the first F7 after its start; end + 1 keeps that F7 in messageData.
    const auto end = std::find(start, fileData.end(), SysexBytes::end);
    if (end == fileData.end())
        return false;

    messageData.assign(start, end + 1);
    // Replaced before the dump test, so a rejected message still leaves a fresh, unloaded program
    // in resultProgram.
    resultProgram = std::make_unique<DSI_Program>();

    // Only this synthesizer's own dumps: a foreign message of the same length is no program.
    const auto* message = messageData.data();
    const auto length = messageData.size();
    // Example: a 159-byte message beginning F0 01 32 02 passes as a program dump, while a 159-byte
    // message with another manufacturer byte fails both tests.
    if (! isDump(message, length, programDumpSize, ProgramDump::command)
        && ! isDump(message, length, editBufferDumpSize, EditBufferDump::command))
        return false;

    return resultProgram->loadFromSysex(message, static_cast<int>(length));
}

void FileMan::loadProgramGroup(Done onDone)
{
    browseForFile(openMode, FileKind::programGroup, {},
                  [self = juce::Component::SafePointer<FileMan>(this), onDone = std::move(onDone)](bool confirmed) {
                      const bool read = confirmed && self != nullptr && self->readProgramGroup(self->chosenFile);
                      if (onDone)
                          onDone(read);
                  });
}

bool FileMan::readProgramGroup(const juce::File& file)
{
    // A fresh program on every call, even when the file turns out too small to read.
    resultProgram = std::make_unique<DSI_Program>();
    fileData = readFileData(file);

    if (fileData.size() < smallestReadableFile)
        return false;

    auto& dumps = resultProgram->data;
    dumps = LibraryFile::collectProgramDumps(fileData);
    // Counted in whole dumps by integer division; for example, 318 bytes of dumps give 2.
    resultProgram->messageCount = (int) (dumps.size() / programDumpSize);

    if (resultProgram->messageCount == 0)
        return false;

    // From here fileData holds the collected dumps instead of the raw file.
    fileData = dumps;
    return true;
}

LibraryFile::WholeFile FileMan::readUserFile(const juce::File& file)
{
    // Every user file is read this way, so leftovers of an interrupted save beside it are removed
    // before each read.
    AtomicFileReplacement::removeLeftovers(file);
    return LibraryFile::readWholeFile(file, maximumFileSize);
}

bool FileMan::isRefusal(const LibraryFile::WholeFile& read)
{
    // A missing file or a folder (which no open dialog gives) reads as no data, and nothing is
    // said about it.
    return read.outcome != LibraryFile::ReadOutcome::read && read.outcome != LibraryFile::ReadOutcome::missing
           && ! read.isFolder();
}

ByteArray FileMan::readFileData(const juce::File& file)
{
    fileData.clear();
    refusalText.clear();

    // Only this path tells the user anything; readUserFile itself stays silent.
    auto read = readUserFile(file);
    if (read.outcome == LibraryFile::ReadOutcome::read)
        return std::move(read.content);
    // Missing files and folders come back empty without a message; only refusals are told.
    if (! isRefusal(read))
        return {};

    // The same sentence given to the runner is kept in refusalText for callers and tests.
    refusalText = "The file " + quotedName(file) + " " + LibraryFile::refusalReason(read) + " and was not read.";
    runner.tell("File not read", refusalText);
    return {};
}

bool FileMan::writeFile(const juce::MemoryBlock& block, const juce::File& file)
{
    // The same leftover cleanup as readUserFile, so both directions see the folder in the same
    // state.
    AtomicFileReplacement::removeLeftovers(file);
    return writeBlockToFile(block, file);
}
