/*
 * Renders the plugin's editor window, opened at a chosen page, into an image. renderWindow stores
 * the size, zoom and a fixed program in the engine. It installs a factory so the editor builds a
 * MainComp, creates the editor and opens the page through MainComp's methods. It then pumps the
 * message queue so pending timers run, paints the editor into an image, destroys the editor and
 * pumps once more.
 */
#include "RenderWindow.h"

#include "device/VarnexAudioProcessor.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "editor/MainComp.h"

namespace juce
{
// The Linux message loop's own dispatch step; JUCE declares it only inside its event module.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop for a while, so that the timers of the first layout fire.
void runMessagesFor(int milliseconds)
{
    // The deadline uses the high-resolution millisecond counter.
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
    {
        bool any = false;
        // Passing true makes each call return false rather than block when the queue is empty, so
        // all pending messages are drained without waiting.
        while (juce::dispatchNextMessageOnSystemQueue(true))
            any = true;
        // Sleeps only when nothing was dispatched, so the loop does not spin while timers come
        // due.
        if (! any)
            juce::Thread::sleep(2);
    }
}
} // namespace

juce::Image renderWindow(VarnexAudioProcessor& processor, float zoom, const juce::StringArray& arguments)
{
    // Missing arguments fall back to defaults; a non-numeric width or height reads as 0.
    const int width = arguments.size() > 0 ? arguments[0].getIntValue() : 1000;
    const int height = arguments.size() > 1 ? arguments[1].getIntValue() : 644;
    const juce::String page = arguments.size() > 2 ? arguments[2] : juce::String("main");

    auto& engine = processor.engine;
    engine.selectProgram(5 * 40 + 11, false, false);
    // Zoom is stored in thousandths, rounded to nearest: zoom 1.25 gives 1250.5, stored as 1250.
    engine.settings.setInt32(SettingsBlock::panelZoom, (int) (zoom * 1000.0f + 0.5f));
    engine.settings.setInt32(SettingsBlock::editorWidth, width);
    engine.settings.setInt32(SettingsBlock::editorHeight, height);
    // Not the first opening (no About panel), unless the About panel is what is asked for.
    engine.aboutShown = page != "about";
    engine.editorBuilt = true;

    processor.mainComponentFactory = [](VarnexAudioProcessor& owner) -> std::unique_ptr<juce::Component>
    {
        return std::make_unique<MainComp>(owner);
    };
    std::unique_ptr<juce::AudioProcessorEditor> shell(processor.createEditor());
    // The reference cast throws std::bad_cast if the editor is another type; main is null if
    // mainComp is not a MainComp.
    auto* main = dynamic_cast<MainComp*>(dynamic_cast<VarnexAudioProcessorEditor&>(*shell).mainComp.get());

    if (page == "banks")
    {
        engine.currentGroup = 5;
        engine.currentSlot = 11;
        main->toggleProgramBanks();
    }
    else if (page == "write")
    {
        engine.currentGroup = 5;
        engine.currentSlot = 11;
        main->openWriteDialog();
    }
    else if (page == "find")
    {
        main->openFindByName();
        // The popup may not exist, so the filter is applied only when it does.
        if (main->findPopup != nullptr)
            main->findPopup->filterByName("b");
    }
    else if (page == "midi")
    {
        main->toggleMidiSettings();
        if (main->midiSetup != nullptr)
            main->midiSetup->openGlobalsPanel();
    }
    else if (page == "replace")
    {
        main->messageBox.ask(FileMan::replaceQuestion(juce::File("/Programs/Brass Stack.p5_p")), {});
    }
    else if (page == "save-failed")
    {
        main->messageBox.show(FileMan::writeFailure("The program group", juce::File("/Programs/Program Group User 3.p5_b")));
    }
    else if (page == "envelopes")
    {
        main->envPanel->setVisible(true);
        main->editBar->repaint();
    }
    runMessagesFor(200);

    // The image takes the editor's own size and starts fully transparent.
    juce::Image image(juce::Image::ARGB, shell->getWidth(), shell->getHeight(), true);
    {
        juce::Graphics g(image);
        shell->paintEntireComponent(g, true);
    }
    shell.reset();
    // Messages posted while the editor is torn down are handled before returning.
    runMessagesFor(20);
    return image;
}
