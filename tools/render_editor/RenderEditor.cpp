// Renders a part of the editor headless into a PNG file. It builds a processor without MIDI
// devices and with a private settings folder, so nothing of the user's settings is read or
// written, shows a factory program the way the main editor would, and paints.

#include "device/MidiDeviceAccess.h"
#include "device/VarnexAudioProcessor.h"
#include "device/SettingsFiles.h"
#include "library/LibClass.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Plugin_Bank.h"
#include "library/ScopedFileDialogRunner.h"
#include "library/LibraryFile.h"
#include "panel/EditSurface.h"
#include "RenderWindow.h"
#include "panel/MIDI_Setup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
// A platform without MIDI devices.
class NoMidiDevices : public MidiDeviceAccess
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return {}; }
    std::unique_ptr<MidiInputPort> openInput(const juce::String&, juce::MidiInputCallback&) override { return {}; }
    std::unique_ptr<MidiOutputPort> openOutput(const juce::String&) override { return {}; }
};

// A settings folder of this run alone, removed at the end.
class PrivateSettingsFolder
{
public:
    PrivateSettingsFolder()
    {
        char pattern[] = "/tmp/varnex-render-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
        {
            path = made;
            ::setenv("XDG_CONFIG_HOME", made, 1);
        }
    }
    ~PrivateSettingsFolder()
    {
        if (path.isNotEmpty())
            juce::File(path).deleteRecursively();
    }

private:
    juce::String path;
};

// What a main editor sets up before it builds its panels: the pictures of the artwork set and
// the control layout.
void prepareAsMainEditor(VarnexAudioProcessor& processor)
{
    processor.engine.artwork.loadPictures();
    processor.engine.tables.buildControlLayoutTable();
}

juce::Image paintComponent(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()), juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

// The front panel at the zoom, showing a factory program (group 5, slot 11) as the main editor
// shows a program: every byte through setParameterValue.
juce::Image renderPanel(VarnexAudioProcessor& processor, float zoom)
{
    processor.engine.selectProgram(5 * 40 + 11, false, false);
    EditSurface surface(processor, zoom);
    surface.shadeColour = juce::Colour(0xaa030403);
    surface.setBounds(0, 0, ZoomScale::scaledBy((float) EditSurface::panelWidth, zoom),
                      ZoomScale::scaledBy((float) EditSurface::panelHeight, zoom));

    const auto program = processor.engine.programGroup->currentProgram;
    for (int byte = 0; byte < (int) program.size(); ++byte)
        surface.setParameterValue(byte, program[(size_t) byte]);

    return paintComponent(surface);
}

// The MIDI settings window of the edition with the global settings panel open, over the front
// panel as the main editor shows it: ports chosen and open, globals as a synthesizer reports them.
juce::Image renderMidiSettings(VarnexAudioProcessor& processor, Edition edition)
{
    auto& engine = processor.engine;
    const juce::uint8 globals[] = { 12, 50, 0, 1, 1, 2, 2, 1, 1, 2, 1, 0, 0, 0, 1, 2, 0, 0 };
    for (size_t r = 0; r < sizeof(globals); ++r)
        engine.globalParameters[r] = globals[r];

    juce::Component editor;
    editor.setBounds(0, 0, 800, 700);
    const auto backdrop = renderPanel(processor, 0.45f);

    MIDI_Setup window(&engine, edition);
    editor.addAndMakeVisible(window);
    window.inputNames = { "NONE", "Synth MIDI In", "USB MIDI Interface" };
    window.outputNames = { "NONE", "Synth MIDI Out", "USB MIDI Interface" };
    window.selectedInput = 1;
    window.selectedOutput = 1;
    window.inputOpen = window.outputOpen = true;
    window.linkLabel->text = "ON-LINE";
    if (window.clockBox != nullptr)
        window.clockBox->isChecked = true;
    if (window.latencyBox != nullptr)
        window.latencyBox->fillFrom(engine);
    window.setBounds(editor.getLocalBounds());
    window.openGlobalsPanel();

    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff1b1d20));
    g.drawImageAt(backdrop, 3, 24);
    editor.paintEntireComponent(g, true);
    return image;
}

// A file dialog that answers at once with the given file.
class AnsweringWith : public FileDialogRunner
{
public:
    explicit AnsweringWith(juce::File fileToGive) : file(std::move(fileToGive)) {}

    void run(const Request&, std::function<void(const juce::File&)> onDone) override { onDone(file); }
    void tell(const juce::String&, const juce::String&) override {}

private:
    juce::File file;
};

// A file dialog that answers at once with a file of the settings folder named as the dialog
// proposed, whose name with the extension already exists: the save asks before replacing it.
class AnsweringWithAnExistingFile : public FileDialogRunner
{
public:
    explicit AnsweringWithAnExistingFile(const juce::String& extensionToAdd)
        : extension(extensionToAdd)
    {
    }

    void run(const Request& request, std::function<void(const juce::File&)> onDone) override
    {
        const auto answer = settingsFolder().getChildFile(request.initialFile.getFileName());
        writeBlockToFile(juce::MemoryBlock(16, true), answer.withFileExtension(extension));
        onDone(answer);
    }
    void tell(const juce::String&, const juce::String&) override {}

private:
    juce::String extension;
};

// Runs `work` while no file of this process can grow past `room` bytes, as on a full disk.
void onAFullDisk(rlim_t room, const std::function<void()>& work)
{
    rlimit previous {};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    auto full = previous;
    full.rlim_cur = room;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &full);
    work();
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, handler);
}

// The LIBRARY page as the library window shows it (1000 x 528): a library of the first two
// factory groups, scrolled by a row, one row selected (and applied), a help text shown.
juce::Image renderLibraryPage(VarnexAudioProcessor& processor)
{
    LibClass page(&processor);
    page.setBounds(0, 0, 1000, 528);
    page.importMenuChosen(LibClass::firstGroupItem + 5);
    page.importMenuChosen(LibClass::firstGroupItem + 6);
    page.textMsgConfirmed(LibClass::importCode, LibClass::appendId);
    page.list->selectRow(0);
    for (int row = 1; row <= 17; ++row)
        page.list->selectRow(row);
    page.libButMouseEnter(page.buttons[LibClass::addCurrentButton], LibClass::addCurrentId);
    // A page that only shows its library leaves the default library file alone.
    page.list->journal.clear();
    return paintComponent(page);
}

// The library window's content (1000 x 620) on its PRESET BANK page (page "presets", the
// default: the host's fourth preset selected) or its LIBRARY page (page "library": a library of
// the first two factory groups, one row selected); "presets-replace" and "library-replace" show
// the question before a save replaces a file; "damaged": the default library cut off, with the
// notice the page gives at its load; "damaged-noticed": the same once the notice was answered,
// with the warning line; "went-bad": a whole library cut off after the load, found by the write
// after an addition; "noted": the opening after a close that had to put its changes aside;
// "damaged-noted": that opening with the library still damaged (two notices); "kept-nowhere": an
// addition that could be written neither into the library nor beside it (a full disk), and
// "kept-nowhere-noticed" the warning line after it; "save-own": SAVE onto the default library;
// "kept-nowhere-reopened": the next opening after a close that could keep its addition nowhere;
// "save-damaged": SAVE onto a damaged default library.
juce::Image renderLibraryWindow(VarnexAudioProcessor& processor, const juce::StringArray& arguments)
{
    const juce::String page = arguments.size() > 0 ? arguments[0] : juce::String("presets");
    processor.engine.hostProgramIndex = 3;
    Lib_Manager_Comp content(processor, nullptr);
    if (page == "kept-nowhere-reopened")
    {
        writeBlockToFile(LibraryFile::image(processor.engine.groups[5]->data), defaultLibraryFile());
        {
            // The close of a window on a disk with no room at all (as a full one).
            auto closing = std::make_unique<Lib_Manager_Comp>(processor, nullptr);
            closing->showLibraryPage();
            closing->libraryPage->list->addProgramEntry("New Pad", processor.engine.groups[0]->data);
            onAFullDisk(0, [&closing] { closing.reset(); });
        }
        content.showLibraryPage();
        content.libraryPage->stopTimer(); // the render leaves the file alone
        content.libraryPage->list->journal.clear();
    }
    else if (page == "save-damaged")
    {
        auto image = LibraryFile::image(processor.engine.groups[5]->data);
        image.setSize(image.getSize() - 60);
        writeBlockToFile(image, defaultLibraryFile());
        content.showLibraryPage();
        auto& library = *content.libraryPage;
        library.textMsgDeclined(LibClass::noticeCode, 0);
        AnsweringWith dialog(defaultLibraryFile());
        const ScopedFileDialogRunner scope(dialog);
        library.list->addProgramEntry("New Pad", processor.engine.groups[0]->data);
        library.libButClicked(library.buttons[LibClass::saveButton], LibClass::saveId);
        library.list->journal.clear();
    }
    else if (page.startsWith("damaged"))
    {
        auto image = LibraryFile::image(processor.engine.groups[5]->data);
        image.setSize(image.getSize() - 60);
        writeBlockToFile(image, defaultLibraryFile());
        if (page == "damaged-noted")
            DefaultLibraryStore::noteFileFor(defaultLibraryFile())
                .replaceWithText("The changes made when the library window last closed could not go into \"default_Lib..p5_l\" "
                                 "(it was being written by another instance); they are in \"default_Lib (2)..p5_l\".\n");
        content.showLibraryPage();
        if (page == "damaged-noticed")
            content.libraryPage->textMsgDeclined(LibClass::noticeCode, 0);
    }
    else if (page == "went-bad" || page == "noted")
    {
        auto image = LibraryFile::image(processor.engine.groups[5]->data);
        writeBlockToFile(image, defaultLibraryFile());
        if (page == "noted")
            DefaultLibraryStore::noteFileFor(defaultLibraryFile())
                .replaceWithText("The changes made when the library window last closed could not go into \"default_Lib..p5_l\" "
                                 "(it was being written by another instance); they are in \"default_Lib (2)..p5_l\".\n");
        content.showLibraryPage();
        if (page == "went-bad")
        {
            auto& library = *content.libraryPage;
            image.setSize(image.getSize() - 60);
            writeBlockToFile(image, defaultLibraryFile());
            library.list->addProgramEntry("New Pad", processor.engine.groups[0]->data);
            library.timerCallback();
            while (library.defaultLibrary.isWriting())
                library.defaultLibrary.completeWrite(-1);
        }
    }
    else if (page.startsWith("kept-nowhere") || page == "save-own")
    {
        writeBlockToFile(LibraryFile::image(processor.engine.groups[5]->data), defaultLibraryFile());
        content.showLibraryPage();
        auto& library = *content.libraryPage;
        library.list->addProgramEntry("New Pad", processor.engine.groups[0]->data);
        if (page == "save-own")
        {
            AnsweringWith dialog(defaultLibraryFile());
            const ScopedFileDialogRunner scope(dialog);
            library.libButClicked(library.buttons[LibClass::saveButton], LibClass::saveId);
        }
        else
        {
            // A disk with no room for the library (as a full one): nothing can be written.
            onAFullDisk(100, [&library] {
                library.timerCallback();
                while (library.defaultLibrary.isWriting())
                    library.defaultLibrary.completeWrite(-1);
            });
            if (page == "kept-nowhere-noticed")
                library.textMsgDeclined(LibClass::noticeCode, 0);
            library.list->journal.clear(); // the render's own close leaves the file alone
        }
    }
    else if (page.startsWith("library"))
    {
        content.showLibraryPage();
        auto& library = *content.libraryPage;
        library.importMenuChosen(LibClass::firstGroupItem + 5);
        library.importMenuChosen(LibClass::firstGroupItem + 6);
        library.textMsgConfirmed(LibClass::importCode, LibClass::appendId);
        library.list->selectRow(2);
        library.list->journal.clear();
        if (page == "library-replace")
        {
            AnsweringWithAnExistingFile dialog(".p5_l");
            const ScopedFileDialogRunner scope(dialog);
            library.libButClicked(library.buttons[LibClass::saveButton], LibClass::saveId);
        }
    }
    else if (page == "presets-replace")
    {
        AnsweringWithAnExistingFile dialog(".fxb");
        const ScopedFileDialogRunner scope(dialog);
        content.presetBankPage->saveMenuChosen(Plugin_Bank::saveBankFile);
    }
    return paintComponent(content);
}

struct Renderer
{
    const char* what;
    std::function<juce::Image(VarnexAudioProcessor&, float)> render;
};

// The arguments after the zoom, for the renderers that take more.
juce::StringArray moreArguments;

const Renderer renderers[] = {
    { "panel", renderPanel },
    { "window", [](auto& p, float zoom) { return renderWindow(p, zoom, moreArguments); } },
    { "midi-settings", [](auto& p, float) { return renderMidiSettings(p, Edition::instrument); } },
    { "midi-settings-control", [](auto& p, float) { return renderMidiSettings(p, Edition::control); } },
    { "library", [](auto& p, float) { return renderLibraryPage(p); } },
    { "library-window", [](auto& p, float) { return renderLibraryWindow(p, moreArguments); } },
};

int usage()
{
    std::cerr << "usage: render_editor <what> <output.png> [zoom 0.38..1] [more]\n"
                 "  window:         more = width height [main|banks|about|envelopes|write|find|midi|replace|save-failed]\n"
                 "  library-window: more = [presets|library|presets-replace|library-replace|damaged|damaged-noticed|\n"
                 "                  damaged-noted|went-bad|noted|kept-nowhere|kept-nowhere-noticed|save-own|\n"
                 "                  kept-nowhere-reopened|save-damaged]\n  what:";
    for (const auto& r : renderers)
        std::cerr << " " << r.what;
    std::cerr << "\n";
    return 2;
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return usage();

    const juce::String what(argv[1]);
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]);
    const float zoom = argc > 3 ? juce::String(argv[3]).getFloatValue() : 1.0f;
    if (!(zoom >= 0.38f && zoom <= 1.0f))
    {
        std::cerr << "zoom must lie in 0.38..1\n";
        return 2;
    }

    for (int i = 4; i < argc; ++i)
        moreArguments.add(argv[i]);

    const Renderer* renderer = nullptr;
    for (const auto& r : renderers)
        if (what == r.what)
            renderer = &r;
    if (renderer == nullptr)
        return usage();

    PrivateSettingsFolder settings;
    juce::ScopedJuceInitialiser_GUI juce;
    int result = 0;
    {
        VarnexAudioProcessor processor(std::make_shared<NoMidiDevices>(), 0);
        prepareAsMainEditor(processor);
        const auto image = renderer->render(processor, zoom);

        output.deleteFile(); // a file output stream appends to an existing file
        juce::FileOutputStream out(output);
        if (!out.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, out))
        {
            std::cerr << "cannot write " << output.getFullPathName() << "\n";
            result = 1;
        }
        else
        {
            std::cout << output.getFullPathName() << " " << image.getWidth() << " x " << image.getHeight() << "\n";
        }
    }
    return result;
}
