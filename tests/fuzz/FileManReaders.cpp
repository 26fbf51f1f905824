// Links: varnex_library
// The file helper's readers of program files on any content: the single program reader and the
// program group reader, whose dumps then fill a group as the editor and the library fill theirs.
//
// Input: a mode byte (even: single program file, odd: program group file), then the file's content.

#include "library/FileMan.h"
#include "model/Bank_Program.h"
#include "support/FuzzProcess.h"

namespace
{
// Shows nothing and answers nothing: only the readers run.
struct SilentRunner : FileDialogRunner
{
    void run(const Request&, std::function<void(const juce::File&)>) override {}
    void tell(const juce::String&, const juce::String&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    prepareFuzzProcess();
    static SilentRunner runner;
    static const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                       .getNonexistentChildFile("varnex-fuzz-program", ".syx");

    FuzzBytes in(data, size);
    const bool group = (in.byte() & 1) != 0;
    size_t count = in.remaining();
    const auto* bytes = in.take(count);
    if (! file.replaceWithData(bytes, count))
        return 0;

    FileMan files(runner);
    if (! group)
    {
        if (files.readSingleProgram(file))
            files.resultProgram->programName();
    }
    else if (files.readProgramGroup(file))
    {
        Bank_Program programs("fuzz");
        programs.initGroup(false);
        programs.loadGroupFromDumps(files.fileData, 40);
        for (int slot = 0; slot < 40; ++slot)
            programs.slotName(slot);
    }

    file.deleteFile();
    return 0;
}
