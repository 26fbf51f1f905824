/*
 * Checks how the main editor component is built, laid out and torn down against its processor's
 * engine state. Tests open editors through the fixture or build MainComp directly, then inspect
 * the engine. They cover the one-time About panel, shared artwork, stored geometry, the top and
 * edit bars, envelope graph registration and listener removal. The first-open flag lives in the
 * engine and is used up only once an editor has been on screen, so the open and close order within
 * each test matters. Teardown order is observed by a probe component and a component listener that
 * read engine state when each part is deleted.
 */
#include "EditorTestSupport.h"

#include "controls/pages/deleteAfterClick.h"
#include "look/PictureStore.h"
#include "model/Edition.h"
#include "panel/MIDI_Setup.h"

#include <ArtworkData.h>
#include <gmock/gmock.h>

#include <limits>

namespace
{
using MainCompConstruction = MainEditorTest;

// Records, when it goes, what the editor that owned it had already torn down.
class TeardownProbe : public juce::Component
{
public:
    TeardownProbe(MidiCntrState& state, MainComp& owner, bool& listening, bool& panelsAlive)
        : engine(state), main(owner), wasListening(listening), panelsWereAlive(panelsAlive)
    {
    }

    ~TeardownProbe() override
    {
        // Read at deletion: whether the editor is still registered with the engine, and whether
        // its panels still exist.
        wasListening = engine.stateListeners.contains(&main);
        panelsWereAlive = main.bankComp != nullptr && main.editorPanel != nullptr && main.keyBrd != nullptr;
    }

    MidiCntrState& engine;
    MainComp& main;
    // References to bools outside the probe, so the results outlive it.
    bool& wasListening;
    bool& panelsWereAlive;
};

// Linear search for the listener pointer in any list indexable by int.
template <typename List, typename Listener>
bool listensTo(const List& list, Listener* listener)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i] == listener)
            return true;
    return false;
}

// True only when the image shares the pixel data PictureStore holds for those bytes, meaning it
// was not decoded again.
bool sameImage(const juce::Image& a, const void* data, int size)
{
    const auto expected = PictureStore::get(data, size);
    return a.isValid() && a.getPixelData() == expected.getPixelData();
}
} // namespace

TEST_F(MainCompConstruction, FirstOpenShowsTheAboutPanelForTwoSecondsForcesAutomationAndAsksForTheGlobals)
{
    engine().programChangeAutomation = false; // as a stored "off" loads it
    ASSERT_FALSE(engine().editorBuilt);

    auto& main = openEditor();

    EXPECT_TRUE(engine().editorBuilt);
    EXPECT_FALSE(engine().aboutShown); // not on screen yet
    EXPECT_TRUE(engine().programChangeAutomation);
    // Exactly one request for the synth's globals per open.
    EXPECT_EQ(globalsRequestsSent(), 1);
    EXPECT_EQ(main.keyBrd->statusText, "OFF-LINE");

    ASSERT_TRUE(main.aboutShown);
    ASSERT_NE(main.aboutPanel, nullptr);
    EXPECT_TRUE(main.aboutPanel->isVisible());
    EXPECT_EQ(main.aboutPanel->getParentComponent(), &main);
    EXPECT_EQ(main.aboutPanel->getBounds(), main.getLocalBounds());
    // The 600 x 460 picture is centred horizontally and placed a third of the spare height from
    // the top.
    EXPECT_EQ(main.aboutPanel->pictureX, (main.getWidth() - 600) / 2);
    EXPECT_EQ(main.aboutPanel->pictureY, (main.getHeight() - 460) / 3);
    EXPECT_TRUE(main.aboutPanel->isTimerRunning());
    EXPECT_EQ(main.aboutPanel->getTimerInterval(), 2000);
    // While About is open, the keyboard bar carries the About sender id.
    EXPECT_EQ(main.keyBrd->keyBar->senderId, MainComp::aboutSenderId);

    // The two seconds are up: the panel asks to be closed, and goes.
    main.aboutPanel->timerCallback();
    // Closing is posted, so only after dispatching is the panel released and no AboutPanel child
    // left.
    MessagePump::dispatchPending();
    EXPECT_FALSE(main.aboutShown);
    EXPECT_EQ(main.aboutPanel, nullptr);
    EXPECT_EQ(main.keyBrd->keyBar->senderId, 0);
    for (auto* child : main.getChildren())
        EXPECT_EQ(dynamic_cast<AboutPanel*>(child), nullptr);
}

TEST_F(MainCompConstruction, SecondOpenShowsNoAboutKeepsAutomationAndRebuildsWhatTheEditorNeeds)
{
    openEditor();
    showEditor();
    closeEditor();

    engine().programChangeAutomation = false; // the user switched it off meanwhile
    // Leftover transfer flags that the new editor must clear.
    engine().transferBusy = true;
    engine().groupReceive = true;
    engine().transferTimerOn = true;
    // Emptying artwork slots 1 to 5 and the control table checks that a new editor rebuilds them.
    for (int slot = 1; slot <= 5; ++slot)
        engine().artwork.images[slot] = {};
    engine().tables.controlKind.clear();

    auto& main = openEditor();

    EXPECT_FALSE(main.aboutShown);
    EXPECT_EQ(main.aboutPanel, nullptr);
    EXPECT_FALSE(engine().programChangeAutomation);
    EXPECT_FALSE(engine().transferBusy);
    EXPECT_FALSE(engine().groupReceive);
    EXPECT_FALSE(engine().transferTimerOn);
    EXPECT_EQ(engine().tables.controlKind.size(), 128);
    // The second open sends its own globals request, two in all.
    EXPECT_EQ(globalsRequestsSent(), 2);

    // Expected image size per artwork slot; index 0 is unused.
    const juce::Rectangle<int> sizes[] = { {}, { 0, 0, 3655, 55 }, { 0, 0, 80, 80 }, { 0, 0, 80, 80 }, { 0, 0, 80, 80 }, { 0, 0, 202, 76 } };
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(engine().artwork.images[slot].getBounds(), sizes[slot]) << "slot " << slot;
}

// A host may build a view only to learn that there is an editor and release it unseen (JUCE's
// VST3 hosting does): the first open's About panel is then still due at the next open. An editor
// counts as seen once it has been on screen: in a window on the desktop, with every parent visible.
TEST_F(MainCompConstruction, TheFirstOpenIsUsedUpOnlyByAnEditorThatWasOnScreen)
{
    // An editor opened and closed without ever showing leaves the first open unused.
    openEditor();
    closeEditor();
    EXPECT_FALSE(engine().aboutShown);

    // Built the way the plug-in client does it: inside a component of its own, which joins the
    // host's window and becomes visible when the host attaches the view.
    auto& main = openEditor();
    ASSERT_NE(main.aboutPanel, nullptr);
    OnScreenWindow hostWindow(1200, 700);
    juce::Component wrapper;
    wrapper.setBounds(shell->getLocalBounds());
    wrapper.addAndMakeVisible(*shell);
    // addChildComponent keeps the wrapper hidden, so the editor sits in a desktop window without
    // showing.
    hostWindow.addChildComponent(wrapper);
    EXPECT_FALSE(main.isShowing());
    EXPECT_FALSE(engine().aboutShown);

    // Showing the wrapper makes every parent visible; that moment uses up the first open.
    wrapper.setVisible(true);
    EXPECT_TRUE(main.isShowing());
    EXPECT_TRUE(engine().aboutShown);
    closeEditor();

    // Opened after an editor was seen, the next one shows no About.
    auto& next = openEditor();
    EXPECT_FALSE(next.aboutShown);
    EXPECT_EQ(next.aboutPanel, nullptr);
}

TEST_F(MainCompConstruction, EveryEditorFillsTheArtworkSetFromTheSharedPicturesAndOnlyTheFirstDecodes)
{
    for (int slot = 0; slot < 10; ++slot)
        ASSERT_TRUE(engine().artwork.images[slot].isNull()) << "slot " << slot << " before any editor";

    openEditor();
    closeEditor();
    // Decode count after the first editor; later editors must not raise it.
    const int decoded = PictureStore::shared().decodedCount();
    // Emptying slot 7 makes the next editor refill it from the shared store.
    engine().artwork.images[7] = {};

    // A second editor of this processor, and the first of another one.
    openEditor();
    // A second processor on the same device has its own engine but the same shared pictures.
    auto other = std::make_unique<VarnexAudioProcessor>(device, 0);
    other->mainComponentFactory = processor->mainComponentFactory;
    std::unique_ptr<juce::AudioProcessorEditor> otherShell(other->createEditor());
    EXPECT_EQ(PictureStore::shared().decodedCount(), decoded);

    for (int slot = 1; slot < 10; ++slot)
    {
        const auto& image = engine().artwork.images[slot];
        EXPECT_TRUE(image.isValid()) << "slot " << slot;
        // Same pixel data in both engines: the images are shared, not decoded twice.
        EXPECT_EQ(other->engine.artwork.images[slot].getPixelData(), image.getPixelData()) << "slot " << slot;
    }
    // Releases the other editor and drains what its deletion posts.
    otherShell.reset();
    MessagePump::dispatchPending();
}

TEST_F(MainCompConstruction, AStoredSizeBelow100GoesThroughTheSizeRules)
{
    struct Case
    {
        int storedWidth, storedHeight;
    };
    // Stored heights and widths on both sides of the rules' limits; 80 x 700 and 1200 x 50 send
    // both values through the rules (700 is then still above the window's limit).
    const Case cases[] = { { 80, 700 }, { 1200, 50 }, { 0, 0 }, { 99, 99 }, { 600, 400 }, { 100, 100 }, { 1300, 500 },
                           { 120, 120 }, { 99999, 99999 } }; // a damaged record: within the shell's limits

    for (const auto& c : cases)
    {
        storeGeometry(SettingsBlock::editorWidth, c.storedWidth);
        storeGeometry(SettingsBlock::editorHeight, c.storedHeight);
        MainComp main(*processor);
        const auto area = engine().displayArea;
        // Sizes with both values at least 100 are used as stored; otherwise both go through
        // editorSizeRule with the display area.
        const auto size = c.storedWidth >= 100 && c.storedHeight >= 100
                              ? juce::Point<int>(c.storedWidth, c.storedHeight)
                              : MainComp::editorSizeRule(c.storedWidth, c.storedHeight, area.getWidth(), area.getHeight());
        // Always within the window's limits.
        const juce::Point<int> expected(juce::jlimit(454, 2426, size.x), juce::jlimit(298, 644, size.y));
        EXPECT_EQ(juce::Point<int>(main.getWidth(), main.getHeight()), expected) << c.storedWidth << " x " << c.storedHeight;
    }
}

TEST_F(MainCompConstruction, AStoredSizeOf120By120OpensTheWindowAtItsSmallestSize)
{
    storeGeometry(SettingsBlock::editorWidth, 120);
    storeGeometry(SettingsBlock::editorHeight, 120);

    auto& main = openEditor();
    EXPECT_EQ(shell->getBounds(), juce::Rectangle<int>(0, 0, 454, 298));
    EXPECT_EQ(main.getBounds(), juce::Rectangle<int>(0, 0, 454, 298));
    // The keyboard spans the window width, within a pixel of rounding.
    EXPECT_NEAR(main.keyBrd->getWidth(), 454, 1);
}

TEST_F(MainCompConstruction, ADamagedGeometryRecordOpensAWorkingEditor)
{
    // Extreme, negative, zero and small values, each written to every geometry word.
    const int garbage[] = { std::numeric_limits<int>::min(), -1, 0, 24, 25, 99999, std::numeric_limits<int>::max() };
    for (const int value : garbage)
    {
        // Every four-byte field from editorX through keyboardScale gets the same value.
        for (int offset = SettingsBlock::editorX; offset <= SettingsBlock::keyboardScale; offset += 4)
            storeGeometry(offset, value);
        auto& main = openEditor();
        EXPECT_GE(main.getWidth(), 454) << value;
        EXPECT_LE(main.getWidth(), 2426) << value;
        EXPECT_GE(main.getHeight(), 298) << value;
        EXPECT_LE(main.getHeight(), 644) << value;
        EXPECT_NEAR(main.keyBrd->getWidth(), main.getWidth(), 1) << value;
        // The editor panel's height stays within 139..344 whatever was stored.
        EXPECT_GE(main.editorPanel->getHeight(), 139) << value;
        EXPECT_LE(main.editorPanel->getHeight(), 344) << value;
        closeEditor();
    }
}

TEST_F(MainCompConstruction, TheDisplayAreaIsTheMainDisplaysOrACommonDesktopWithoutAnyDisplay)
{
    MainComp main(*processor);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // Without a primary display, or with an empty user area, the engine falls back to 1920 x 1080.
    if (display != nullptr && ! display->userArea.isEmpty())
        EXPECT_EQ(engine().displayArea, display->userArea);
    else
        EXPECT_EQ(engine().displayArea, juce::Rectangle<int>(0, 0, 1920, 1080));
}

TEST_F(MainCompConstruction, TheEditBarShowsTheLogoOfTheStoredModel)
{
    struct Case
    {
        int model;
        bool tenVoices;
    };
    // Model 0 shows the Prophet-5 logo; models 1 and 7 both show the Prophet-10 logo.
    for (const auto& c : { Case { 0, false }, Case { 1, true }, Case { 7, true } })
    {
        storeGeometry(SettingsBlock::synthModel, c.model);
        MainComp main(*processor);
        if (c.tenVoices)
            EXPECT_TRUE(sameImage(main.editBar->logoImage, ArtworkData::logo_prophet_10_png, ArtworkData::logo_prophet_10_pngSize)) << c.model;
        else
            EXPECT_TRUE(sameImage(main.editBar->logoImage, ArtworkData::logo_prophet_5_png, ArtworkData::logo_prophet_5_pngSize)) << c.model;
    }
}

TEST_F(MainCompConstruction, TheTopBarHoldsTheNineButtonsThePresetButtonAndTheChannel)
{
    // Channel 16, set before construction, must show in the label.
    engine().midiChannel = 16;
    MainComp main(*processor);
    auto& bar = *main.appBar;

    struct Expected
    {
        const char* label;
        int id;
        juce::String tooltip;
    };
    const Expected expected[] = {
        { "BANKS", 99, "Program Banks  ( F6 )" },
        { "FILE", 75, "" },
        { "EDIT", 73, "" },
        { "MIDI", 77, "MIDI Settings  ( F7 )" },
        { "PARAM", 777, "" },
        { "SEND", 701, "Send Current Preset  (" + commandKeyName + "+ T)" },
        { "RECV", 71, "Receive Current Program  (" + commandKeyName + "+ R)" },
        { "WRITE", 969, "Write to Prophet  (" + commandKeyName + "+ W)" },
        { "MODEL", 808, "" },
    };
    ASSERT_EQ(bar.buttons.size(), 9);
    for (int i = 0; i < 9; ++i)
    {
        auto* button = bar.buttons[i];
        EXPECT_EQ(button->label, expected[i].label);
        EXPECT_EQ(button->buttonId, expected[i].id);
        EXPECT_EQ(button->style, 2);
        EXPECT_EQ(button->getTooltip(), expected[i].tooltip);
        // Buttons 50 wide at a 54-pixel pitch from x = 40: the ninth starts at 40 + 54 * 8 = 472.
        EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(40 + 54 * i, 3, 50, 16)) << expected[i].label;
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(listensTo(button->listeners, &main)) << expected[i].label;
    }
    // The named indices must point at the buttons that command code looks up by index.
    EXPECT_EQ(bar.buttons[bar.fileIndex]->label, "FILE");
    EXPECT_EQ(bar.buttons[bar.editIndex]->label, "EDIT");
    EXPECT_EQ(bar.buttons[bar.sendIndex]->label, "SEND");
    EXPECT_EQ(bar.buttons[bar.modelIndex]->label, "MODEL");

    ASSERT_NE(bar.settingsButton, nullptr);
    EXPECT_EQ(bar.settingsButton->getBounds(), juce::Rectangle<int>(4, 0, 36, 36));
    EXPECT_EQ(bar.settingsButton->getTooltip(), "Preset Manager  ( F5 )");

    ASSERT_NE(bar.channelLabel, nullptr);
    auto& label = *bar.channelLabel;
    EXPECT_EQ(label.text, "Channel: 16");
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(544, 2, 70, 16));
    EXPECT_EQ(label.getTooltip(), "MIDI Channel");
    EXPECT_EQ(label.frameMode, 2);
    EXPECT_EQ(label.backgroundColour, 0xff000000u);
    EXPECT_EQ(label.frameColour, 0xff9f9f9fu);
    EXPECT_EQ(label.textColour, 0xffffffffu);
    EXPECT_EQ(label.fontName, "Arial");
    EXPECT_FLOAT_EQ(label.fontHeight, 12.0f);
    EXPECT_TRUE(label.isOpaque());
}

TEST_F(MainCompConstruction, TheEditBarHoldsTheEnvelopeButtonTheDisplayAndTheHiddenEnvelopesWhichTheEngineKnows)
{
    MainComp main(*processor);
    const auto& bar = *main.editBar;

    ASSERT_NE(bar.envelopeButton, nullptr);
    EXPECT_EQ(bar.envelopeButton->label, "ENVELOPES");
    EXPECT_EQ(bar.envelopeButton->buttonId, 818);
    EXPECT_EQ(bar.envelopeButton->getBounds(), juce::Rectangle<int>(100, 80, 86, 16));
    EXPECT_TRUE(listensTo(bar.envelopeButton->listeners, &main));

    ASSERT_NE(bar.programDisplay, nullptr);
    EXPECT_EQ(bar.programDisplay->getBounds(), juce::Rectangle<int>(16, 24, 200, 48));
    EXPECT_TRUE(bar.programDisplay->findOnClick);
    EXPECT_TRUE(bar.programDisplay->isAlwaysOnTop());

    ASSERT_NE(main.envPanel, nullptr);
    EXPECT_EQ(bar.envelopePanel, main.envPanel);
    EXPECT_EQ(main.envPanel->getBounds(), juce::Rectangle<int>(220, 4, 500, 100));
    EXPECT_FALSE(main.envPanel->isVisible());
    // The engine's envelope handles point at the panel's graph components.
    EXPECT_EQ(engine().ampEnvel.getComponent(), &main.envPanel->ampEnvel);
    EXPECT_EQ(engine().filterEnvel.getComponent(), &main.envPanel->filterEnvel);
    EXPECT_EQ(engine().ampEnvel->id, 3);
    EXPECT_EQ(engine().filterEnvel->id, 12);

    // The editor registers itself as a state listener during construction.
    EXPECT_TRUE(engine().stateListeners.contains(&main));
    EXPECT_FALSE(main.bankComp->isVisible());
    EXPECT_EQ(main.bankComp->getParentComponent(), &main);
    EXPECT_TRUE(main.keyBrd->isAlwaysOnTop());
    EXPECT_TRUE(main.keyBrd->isVisible());
    EXPECT_TRUE(listensTo(main.keyBrd->keyBar->listeners, &main));
    EXPECT_TRUE(main.editorPanel->isVisible());
}

TEST_F(MainCompConstruction, AfterTheEditorGoesTheEngineHoldsNoEnvelopeGraphAndANewEditorStoresItsOwn)
{
    auto first = buildMain();
    // Deleting the editor clears the engine's envelope handles.
    first.reset();
    EXPECT_EQ(engine().ampEnvel.getComponent(), nullptr);
    EXPECT_EQ(engine().filterEnvel.getComponent(), nullptr);

    // An envelope byte shown by a panel that outlived the editor reaches no graph.
    {
        // A panel built after the editor is gone sets envelope bytes 43 and 50 without reaching a
        // graph.
        EditSurface survivor(*processor, 0.4f);
        survivor.setParameterValue(43, 70);
        survivor.setParameterValue(50, 20);
    }

    // Two editors of one processor: the newer one's graphs are the engine's, and they stay so
    // when the older one closes.
    auto older = buildMain();
    auto newer = buildMain();
    // Releasing the older editor must not clear handles that belong to the newer one.
    older.reset();
    EXPECT_EQ(engine().ampEnvel.getComponent(), &newer->envPanel->ampEnvel);
    EXPECT_EQ(engine().filterEnvel.getComponent(), &newer->envPanel->filterEnvel);
}

TEST_F(MainCompConstruction, ClosingDeletesTheLibraryWindowFirstThenLeavesTheEngineThenDeletesThePanels)
{
    auto main = buildMain();
    bool libraryListening = false, libraryPanelsAlive = false;
    // A probe used as library window records what was still alive when it was deleted.
    main->libManagerWin = std::make_unique<TeardownProbe>(engine(), *main, libraryListening, libraryPanelsAlive);

    // The first panel to go is the bank page: by then the engine must have been left.
    struct PanelWatcher : juce::ComponentListener
    {
        void componentBeingDeleted(juce::Component&) override { listening = engine->stateListeners.contains(main); }
        MidiCntrState* engine = nullptr;
        stateListener* main = nullptr;
        bool listening = true;
    } watcher;
    watcher.engine = &engine();
    watcher.main = main.get();
    // When bankComp is deleted, the watcher records whether the editor was still a state listener.
    main->bankComp->addComponentListener(&watcher);

    main.reset();

    // When the library window went, the editor still listened and its panels were alive, so the
    // library window goes first.
    EXPECT_TRUE(libraryListening);
    EXPECT_TRUE(libraryPanelsAlive);
    EXPECT_FALSE(watcher.listening);
}

TEST_F(MainCompConstruction, ClosesCleanlyWithEveryPanelAndOverlayOpen)
{
    auto& main = openEditor(); // the About panel is open on the first opening
    ASSERT_NE(main.aboutPanel, nullptr);

    // Every overlay and optional panel is opened by hand, so closing has to release each of them.
    main.bankShown = true;
    main.bankComp->setVisible(true);
    main.bankPanel = std::make_unique<EditSurface>(*processor, 0.4f);
    main.bankComp->addAndMakeVisible(*main.bankPanel);

    main.progBar = std::make_unique<ProgBar>(main.getWidth(), main.getHeight());
    main.addAndMakeVisible(*main.progBar);
    main.writeSnd = std::make_unique<WriteSnd>(processor.get(), 0, 0, "NAME", 0);
    main.writeShown = true;
    main.addAndMakeVisible(*main.writeSnd);
    main.findPopup = std::make_unique<ContainerClass>(processor.get());
    main.findShown = true;
    main.addAndMakeVisible(*main.findPopup);
    main.midiSetup = std::make_unique<MIDI_Setup>(&engine(), Edition::instrument);
    main.midiSetupShown = true;
    main.addAndMakeVisible(*main.midiSetup);
    main.libManagerWin = std::make_unique<juce::Component>();
    main.clipboardProgram = std::make_unique<DSI_Program>();
    main.clipboardFilled = true;
    main.editBar->envelopePanel->setVisible(true);
    main.layoutPanels();

    // Events waiting for a drain that never comes.
    engine().postEvent(EventCode::currentProgramChanged);
    engine().postEvent(EventCode::progress(0, 3));
    closeEditor();

    // After close, no state listener and no envelope graph remains.
    EXPECT_TRUE(engine().stateListeners.isEmpty());
    EXPECT_EQ(engine().ampEnvel.getComponent(), nullptr);
    // Posting and dispatching after close must reach no deleted editor.
    engine().postEvent(EventCode::transferEnded);
    MessagePump::dispatchPending();
}
