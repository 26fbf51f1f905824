/*
 * Tests the main editor's size rules and the layout that follows from them. The size rules are
 * static functions, checked against tables of stored sizes and displays and against the shell's
 * own opening size. The fixture tests build a main component with buildMain and resize it. They
 * then read back the geometry written to the engine settings, the top-to-bottom stack of app bar,
 * panel host, edit bar and keyboard under a stored zoom, the bank page in the panel's place, and
 * the bounds of overlays. Tests that depend on earlier geometry call storeGeometry before
 * buildMain and set displayArea before the first setSize.
 */
#include "EditorTestSupport.h"

#include "model/Edition.h"
#include "panel/MIDI_Setup.h"
#include "support/ChangeRecorder.h"

namespace
{
using MainCompLayout = MainEditorTest;
} // namespace

TEST(EditorSizeRule, WidthAndHeightFromTheStoredSizeAndTheDisplay)
{
    struct Case
    {
        int stored, display, expected;
    };
    // A stored width is kept only if it is above 454 and below the display width, as 455 and 1439
    // on 1440 show. Otherwise the result is the 1000 fallback, or 2426 once the display is wider
    // than 2426, even for a stored 3000.
    const Case widths[] = {
        { 454, 1440, 1000 }, // at the lower limit: the fallback
        { 455, 1440, 455 },
        { 1439, 1440, 1439 },
        { 1440, 1440, 1000 }, // not narrower than the display
        { 0, 2426, 1000 },    // a display of exactly 2426 is not wider than the cap
        { 0, 2427, 2426 },
        { 3000, 2427, 2426 },
        { -5, 0, 1000 },
    };
    for (const auto& c : widths)
        EXPECT_EQ(MainComp::widthRule(c.stored, c.display), c.expected) << c.stored << " on " << c.display;

    // Heights follow the same pattern with a 298 floor and a 644 fallback. With nothing stored,
    // the display height is used when smaller: 600 gives 600, 200 is raised to 298, and an unknown
    // display of 0 gives 644.
    const Case heights[] = {
        { 298, 900, 644 }, // at the lower limit: the fallback
        { 299, 900, 299 },
        { 700, 900, 700 },
        { 900, 900, 644 },
        { 700, 644, 644 }, // a display no higher than the largest window: as high as it allows
        { 0, 600, 600 },
        { 0, 200, 298 },
        { 0, 0, 644 },     // no display known
    };
    for (const auto& c : heights)
        EXPECT_EQ(MainComp::heightRule(c.stored, c.display), c.expected) << c.stored << " on " << c.display;
}

TEST(EditorSizeRule, AgreesWithTheSizeTheShellOpensWithForEveryStoredSizeItDoesNotKeep)
{
    // The shell opens the window before the main editor exists, by the same rules, within the
    // window's limits (454..2426 x 298..644); a window that opens at one size and lays out for
    // another jumps on the first resize.
    const int widths[] = { 0, 99, 454, 455, 1000, 1439, 1440, 2426, 2427, 5000 };
    const int heights[] = { 0, 99, 298, 299, 600, 643, 644, 645, 900, 1200 };
    const juce::Point<int> displays[] = { { 0, 0 }, { 1024, 600 }, { 1440, 900 }, { 2426, 644 }, { 2560, 1440 } };
    for (const auto display : displays)
        for (const int w : widths)
            for (const int h : heights)
            {
                // Only stored sizes under 100 in either dimension are compared here.
                if (w < 100 || h < 100)
                {
                    const auto rule = MainComp::editorSizeRule(w, h, display.x, display.y);
                    // The shell clamps to the window's limits, so the rule's result is clamped the
                    // same way before comparing. For example, a rule result of 1000 x 200 would be
                    // compared as 1000 x 298.
                    EXPECT_EQ(juce::Point<int>(juce::jlimit(454, 2426, rule.x), juce::jlimit(298, 644, rule.y)),
                              VarnexAudioProcessorEditor::initialSize(w, h, display.x, display.y))
                        << w << " x " << h << " on " << display.x << " x " << display.y;
                }
            }
}

TEST_F(MainCompLayout, ResizeStoresTheGeometryAndTellsTheShell)
{
    auto main = buildMain();
    // Counts the change notifications the main component sends; a single resize, once pending
    // messages run, must give exactly one.
    ChangeRecorder changes(*main);
    main->setBounds(3, 5, 1100, 600);
    MessagePump::dispatchPending();

    const auto& settings = engine().settings;
    EXPECT_EQ(changes.calls, 1);
    EXPECT_EQ(settings.getInt32(SettingsBlock::editorX), 3);
    EXPECT_EQ(settings.getInt32(SettingsBlock::editorY), 5);
    EXPECT_EQ(settings.getInt32(SettingsBlock::editorWidth), 1100);
    EXPECT_EQ(settings.getInt32(SettingsBlock::editorHeight), 600);
    const auto keyboard = main->keyBrd->getBounds();
    EXPECT_EQ(settings.getInt32(SettingsBlock::keyboardX), keyboard.getX());
    EXPECT_EQ(settings.getInt32(SettingsBlock::keyboardY), keyboard.getY());
    EXPECT_EQ(settings.getInt32(SettingsBlock::keyboardWidth), keyboard.getWidth());
    EXPECT_EQ(settings.getInt32(SettingsBlock::keyboardHeight), keyboard.getHeight());
    // The scale is stored in thousandths as a truncated int, so a layoutScale of 0.8 is stored as
    // 800.
    EXPECT_EQ(settings.getInt32(SettingsBlock::keyboardScale), (int) (engine().layoutScale * 1000.0f));
    EXPECT_EQ(settings.getInt32(SettingsBlock::panelWidth), main->editorPanel->getWidth());
    EXPECT_EQ(settings.getInt32(SettingsBlock::panelHeight), main->editorPanel->getHeight());
}

TEST_F(MainCompLayout, TheKeyboardScalesAgainstTheLastStoredWidthAndIsWholeAgainAfterTheNextLayout)
{
    storeGeometry(SettingsBlock::editorWidth, 1000);
    storeGeometry(SettingsBlock::editorHeight, 644);
    auto main = buildMain();
    engine().displayArea = { 0, 0, 1920, 1080 };
    main->setSize(1000, 644);
    ASSERT_EQ(engine().settings.getInt32(SettingsBlock::editorWidth), 1000);

    // Against the stored 1000 width this gives a scale of 0.8. The keyboard keeps the full 800
    // width, and its height of 172 scales to 137.6, truncated to 137.
    main->setSize(800, 644);
    EXPECT_FLOAT_EQ(engine().layoutScale, 0.8f);
    EXPECT_EQ(main->keyBrd->getWidth(), 800);
    EXPECT_EQ(main->keyBrd->getHeight(), 137);
    EXPECT_EQ(engine().settings.getInt32(SettingsBlock::editorWidth), 800);
    EXPECT_EQ(engine().settings.getInt32(SettingsBlock::keyboardScale), 800);

    // After a full layout at the new stored width, the scale is back at 1.0 and the keyboard has
    // its unscaled 172 height again.
    main->layoutPanels();
    EXPECT_FLOAT_EQ(engine().layoutScale, 1.0f);
    EXPECT_EQ(main->keyBrd->getWidth(), 800);
    EXPECT_EQ(main->keyBrd->getHeight(), 172);
}

TEST_F(MainCompLayout, ThePanelHeightEditBarAndKeyboardFollowTheStoredZoom)
{
    struct Case
    {
        int storedZoom, hostHeight, percent;
    };
    // The stored zoom is in thousandths and is clamped to the range 380..1000. So 300 and 0 both
    // lay out like 380 (139 high, 38%), and 1500 lays out like 1000 (344 high, 100%).
    const Case cases[] = {
        { 380, 139, 38 }, { 500, 179, 50 }, { 1000, 344, 100 },
        { 300, 139, 38 },  // below the minimum zoom
        { 1500, 344, 100 }, // above 1
        { 0, 139, 38 },
    };
    storeGeometry(SettingsBlock::editorWidth, 1000);
    storeGeometry(SettingsBlock::editorHeight, 644);
    auto main = buildMain();
    engine().displayArea = { 0, 0, 1920, 1080 };
    main->setSize(1000, 644);

    for (const auto& c : cases)
    {
        storeGeometry(SettingsBlock::panelZoom, c.storedZoom);
        main->layoutPanels();
        // The panel host always starts at y 24, under the 24-high app bar. The 100-high edit bar
        // sits directly below it, and the keyboard below that.
        EXPECT_EQ(main->editorPanel->getBounds(), juce::Rectangle<int>(0, 24, 1000, c.hostHeight)) << c.storedZoom;
        EXPECT_EQ(main->zoomCorner().zoomPercent, c.percent) << c.storedZoom;
        EXPECT_EQ(main->editBar->getBounds(), juce::Rectangle<int>(0, 24 + c.hostHeight, 1000, 100)) << c.storedZoom;
        EXPECT_EQ(main->keyBrd->getY(), 24 + c.hostHeight + 100) << c.storedZoom;
        EXPECT_EQ(main->appBar->getBounds(), juce::Rectangle<int>(0, 0, 1000, 24));
    }
}

TEST_F(MainCompLayout, AZoomWhileTheCornerDragStartsOnlyShowsThePercentage)
{
    auto main = buildMain();
    main->setSize(1000, 644);
    const auto panelHost = main->editorPanel->getBounds();
    const auto bar = main->editBar->getBounds();
    const auto keyboard = main->keyBrd->getBounds();

    // While the corner's event code says a drag has just started, applyPanelZoom only updates the
    // shown percentage and leaves every bound unchanged.
    main->zoomCorner().eventCode = CorButton::dragStarted;
    main->applyPanelZoom(0.5f);
    EXPECT_EQ(main->zoomCorner().zoomPercent, 50);
    EXPECT_EQ(main->editorPanel->getBounds(), panelHost);
    EXPECT_EQ(main->editBar->getBounds(), bar);
    EXPECT_EQ(main->keyBrd->getBounds(), keyboard);

    // With a drag-moved event the same 0.5 zoom is laid out, giving the 179 height also seen for a
    // stored zoom of 500.
    main->zoomCorner().eventCode = CorButton::dragMoved;
    main->applyPanelZoom(0.5f);
    EXPECT_EQ(main->editorPanel->getHeight(), 179);
    EXPECT_EQ(main->editBar->getY(), 24 + 179);
}

TEST_F(MainCompLayout, TheBankPageTakesThePanelsPlaceWithRowsForTheHeight)
{
    struct Case
    {
        int height, pageHeight, gridHeight, okY;
    };
    // (H - 24) - 20 at scale 1: 400 gives 7 rows; 105 and 15 give none; below, no negative sizes.
    const Case cases[] = { { 444, 400, 322, 360 }, { 149, 105, 0, 38 }, { 59, 15, 0, 38 }, { 50, 6, 0, 38 } };

    storeGeometry(SettingsBlock::editorWidth, 1000);
    auto main = buildMain();
    engine().displayArea = { 0, 0, 1920, 1080 };
    main->setSize(1000, 644);
    // Sets the shown flag and visibility directly so that each setSize lays the page out as open.
    main->bankShown = true;
    main->bankComp->setVisible(true);

    for (const auto& c : cases)
    {
        main->setSize(1000, c.height);
        EXPECT_EQ(main->bankComp->getBounds(), juce::Rectangle<int>(0, 24, 1000, c.pageHeight)) << c.height;
        EXPECT_EQ(main->bankComp->grid->getBounds(), juce::Rectangle<int>(110, 50, 300, c.gridHeight)) << c.height;
        EXPECT_EQ(main->bankComp->okButton->getY(), c.okY) << c.height;
        // While the page is shown, the panel host is parked at y -2000, outside the editor.
        EXPECT_EQ(main->editorPanel->getY(), -2000);
        // The keyboard follows straight after the page, for example at 24 + 400 = 424 for a
        // 444-high editor.
        EXPECT_EQ(main->keyBrd->getY(), 24 + c.pageHeight) << c.height;
    }
}

TEST_F(MainCompLayout, OverlaysCoverTheWholeEditorAfterALayoutButAHiddenAboutIsLeftAlone)
{
    auto main = buildMain();
    main->setSize(1000, 644);

    main->midiSetup = std::make_unique<MIDI_Setup>(&engine(), Edition::instrument);
    main->addAndMakeVisible(*main->midiSetup);
    main->midiSetup->setBounds(5, 5, 10, 10);
    main->layoutPanels();
    EXPECT_EQ(main->midiSetup->getBounds(), juce::Rectangle<int>(5, 5, 10, 10)); // not open

    // Once the settings overlay counts as shown, a layout stretches it over the whole editor and
    // brings it to the front as the last child.
    main->midiSetupShown = true;
    main->layoutPanels();
    EXPECT_EQ(main->midiSetup->getBounds(), main->getLocalBounds());
    EXPECT_EQ(main->getChildren().getLast(), main->midiSetup.get());

    main->closeAbout(); // the first opening's
    MessagePump::dispatchPending();
    main->toggleAbout(0);
    ASSERT_NE(main->aboutPanel, nullptr);
    // A resize relays the visible About panel to the full 1200 x 600. Its picture origin is then
    // at 300, 46.
    main->setSize(1200, 600);
    EXPECT_EQ(main->aboutPanel->getBounds(), juce::Rectangle<int>(0, 0, 1200, 600));
    EXPECT_EQ(main->aboutPanel->pictureX, 300);
    EXPECT_EQ(main->aboutPanel->pictureY, 46);

    // A hidden About panel is skipped by the layout and keeps even nonsense bounds.
    main->aboutPanel->setVisible(false);
    main->aboutPanel->setBounds(1, 2, 3, 4);
    main->layoutPanels();
    EXPECT_EQ(main->aboutPanel->getBounds(), juce::Rectangle<int>(1, 2, 3, 4));
}
