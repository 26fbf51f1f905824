/*
 * Tests Global_Container, the global-settings panel that creates numControls GlbCont children. The
 * first numRows of them get the layout's rows and places; the rest have no row and stay hidden.
 * Presses inside the close icon tell every registered listener with code 2222 and value 0. The
 * last listener registered is told first, and the telling stops if a listener deletes the panel.
 * The panel's pre-drawn background, each control's label drawing and the globalValueText name
 * tables are checked as well.
 */
#include "SettingsWindowTestSupport.h"

#include "panel/GlobalSettingsLayout.h"
#include "panel/Global_Container.h"
#include "panel/globalValueText.h"

namespace
{
// Logs each call as "<name> <code> <value>" into a shared list, so the order across several
// listeners can be compared.
struct RecordingListener : Global_Listener
{
    RecordingListener(std::vector<juce::String>& log, juce::String name) : calls(log), id(std::move(name)) {}

    void globalsPanelEvent(int code, int value) override
    {
        calls.push_back(id + " " + juce::String(code) + " " + juce::String(value));
    }

    std::vector<juce::String>& calls;
    juce::String id;
};

class Global_ContainerTest : public SettingsEngineTest
{
protected:
    void SetUp() override
    {
        SettingsEngineTest::SetUp();
        // The later setBounds decides the final size: 740 x 400 at (20, 285), the size the
        // background test expects.
        panel = std::make_unique<Global_Container>(engine.get());
        panel->setSize(600, 400);
        panel->setBounds(20, 285, 740, 400);
    }

    void TearDown() override
    {
        // Destroys the panel before the engine fixture is torn down.
        panel.reset();
        SettingsEngineTest::TearDown();
    }

    std::unique_ptr<Global_Container> panel;
};

// How many pixels of the area are drawn brighter than the panel's dark background.
int brightPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    // Counts a pixel when its brightness is above 0.5.
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            n += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
    return n;
}
} // namespace

TEST_F(Global_ContainerTest, EighteenRowsAreShownInTheirPlacesAndTheOtherControlsStayHidden)
{
    ASSERT_EQ(panel->controls.size(), Global_Container::numControls);
    // Every control must be a child of the panel, including the hidden ones past the last row.
    for (int i = 0; i < panel->controls.size(); ++i)
    {
        SCOPED_TRACE(i);
        auto* control = panel->controls[i];
        EXPECT_EQ(control->getParentComponent(), panel.get());
        if (i < GlobalSettingsLayout::numRows)
        {
            const auto& row = GlobalSettingsLayout::rows[(size_t) i];
            EXPECT_EQ(control->row, i);
            EXPECT_TRUE(control->isVisible());
            EXPECT_EQ(control->getBounds(), juce::Rectangle<int>(row.x, row.y, row.width, row.height));
            EXPECT_EQ(control->maximum, row.maximum);
            EXPECT_EQ(control->kind, row.kind);
            // Only list rows load the list picture and only toggle rows the lamp picture.
            EXPECT_EQ(control->listImage.isValid(), row.kind == GlobalSettingsLayout::list);
            EXPECT_EQ(control->lampImage.isValid(), row.kind == GlobalSettingsLayout::toggle);
        }
        else
        {
            EXPECT_EQ(control->row, -1);
            EXPECT_FALSE(control->isVisible());
        }
    }
}

// The close zone runs from 9 to 24 inclusive on both axes, so 9 and 24 close and 8 and 25 do not.
TEST_F(Global_ContainerTest, CloseIconZoneIncludesItsEdges)
{
    struct Press
    {
        float x, y;
        bool closes;
    };
    const Press presses[] = {
        { 9.0f, 9.0f, true },   { 24.0f, 24.0f, true },  { 15.0f, 15.0f, true }, { 9.0f, 24.0f, true },
        { 25.0f, 25.0f, false }, { 8.0f, 9.0f, false },  { 9.0f, 8.0f, false },  { 24.0f, 25.0f, false },
        { 300.0f, 200.0f, false },
    };

    std::vector<juce::String> calls;
    RecordingListener listener(calls, "window");
    panel->addListener(&listener);

    for (const auto& p : presses)
    {
        SCOPED_TRACE(juce::String(p.x) + ", " + juce::String(p.y));
        calls.clear();
        panel->mouseDown(MouseEvents::at(*panel, p.x, p.y));
        // Each closing press tells the listener once, with code 2222 and value 0.
        EXPECT_EQ(calls, p.closes ? std::vector<juce::String> { "window 2222 0" } : std::vector<juce::String> {});
    }
}

// Adding the same listener twice still tells it once, and the last one added is told first; once
// removed, a listener hears nothing.
TEST_F(Global_ContainerTest, ListenersAreCalledLastRegisteredFirstOnceEachUntilRemoved)
{
    std::vector<juce::String> calls;
    RecordingListener first(calls, "first"), second(calls, "second");
    panel->addListener(&first);
    panel->addListener(&second);
    panel->addListener(&first);

    panel->mouseDown(MouseEvents::at(*panel, 10.0f, 10.0f));
    EXPECT_EQ(calls, (std::vector<juce::String> { "second 2222 0", "first 2222 0" }));

    calls.clear();
    panel->removeListener(&second);
    panel->mouseDown(MouseEvents::at(*panel, 10.0f, 10.0f));
    EXPECT_EQ(calls, (std::vector<juce::String> { "first 2222 0" }));
}

// The deleting listener was added last, so it is told first; it resets the only owner of the
// panel, and other is never told.
TEST_F(Global_ContainerTest, AListenerMayDeleteThePanelWhileItIsBeingTold)
{
    struct Deleting : Global_Listener
    {
        std::unique_ptr<Global_Container>* owner = nullptr;
        int calls = 0;
        void globalsPanelEvent(int, int) override
        {
            ++calls;
            owner->reset();
        }
    } deleting, other;
    deleting.owner = &panel;
    panel->addListener(&other);
    panel->addListener(&deleting);
    // This owner is never used, since other is never called.
    other.owner = &panel;

    panel->mouseDown(MouseEvents::at(*panel, 10.0f, 10.0f));
    EXPECT_EQ(panel, nullptr);
    EXPECT_EQ(deleting.calls, 1);
    EXPECT_EQ(other.calls, 0);
}

TEST_F(Global_ContainerTest, BackgroundCarriesThePanelTheLabelsAndTheCloseIcon)
{
    const auto& image = panel->background;
    ASSERT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 740, 400));

    // The corner pixel is left transparent by the rounded panel shape.
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "outside the rounded corner";
    EXPECT_EQ(image.getPixelAt(370, 200), juce::Colour(0xdd000000));
    const auto rim = image.getPixelAt(370, 0); // the blue-grey outline over the dark fill
    EXPECT_GT(rim.getBlue(), rim.getRed() + 40);

    for (const auto& row : GlobalSettingsLayout::rows)
    {
        SCOPED_TRACE(row.label);
        // Each label draws some bright text from its x and y, and nothing bright in the 10 pixels
        // to its left.
        EXPECT_GT(brightPixels(image, { row.labelX, row.labelY, 40, 14 }), 10);
        EXPECT_EQ(brightPixels(image, { row.labelX - 12, row.labelY, 10, 14 }), 0) << "the label starts at its x";
    }

    // The close icon is drawn bright inside its 9 to 24 zone.
    EXPECT_GT(brightPixels(image, { 10, 10, 15, 15 }), 5);
}

TEST_F(Global_ContainerTest, LabelIsDrawnAtTheLabelPositionOfItsRow)
{
    auto recorder = std::make_unique<RecordingGraphics>();
    {
        juce::Graphics g(*recorder);
        auto* control = panel->controls[16];
        // The offsets are taken from control 16's own area, and the label is expected at (220,
        // 107) in the recorder.
        control->paintLabel(g, (int) control->area.getX() - 220, (int) control->area.getY() + 1 - 107);
        // Control 30 has no row, so it draws no label.
        panel->controls[30]->paintLabel(g, 0, 0); // no row: nothing
    }
    EXPECT_EQ(textIn(*recorder, { 220.0f, 107.0f, 200.0f, 18.0f }), "MONO/STEREO");
    ASSERT_FALSE(recorder->glyphs.empty());
    // Labels are drawn in white at 12 points.
    EXPECT_EQ(recorder->glyphs.front().colour, juce::Colours::white);
    EXPECT_EQ(recorder->glyphs.front().font.getHeight(), 12.0f);
}

// A value past its list, a negative value or an unknown list number is printed as the number
// itself. List 8 gives empty text for both of its values.
TEST(GlobalValueText, NamesTheValuesOfEveryOptionList)
{
    struct Case
    {
        int list, value;
        const char* text;
    };
    const Case cases[] = {
        { 1, 0, "-12" },         { 1, 12, "0" },           { 1, 24, "12" },
        { 2, 0, "-50" },         { 2, 100, "50" },         { 3, 0, "All Channels" },
        { 3, 1, "Channel 1" },   { 3, 16, "Channel 16" },  { 3, 17, "17" },
        { 4, 0, "OFF" },         { 4, 3, "Slave Thru" },   { 5, 0, "MIDI port" },
        { 5, 1, "USB" },         { 6, 2, "NRPN" },         { 7, 1, "CC" },
        { 8, 0, "" },            { 8, 1, "" },             { 9, 0, "MIDI" },
        { 10, 2, "MIDI/USB" },   { 10, 3, "3" },           { 11, 0, "Relative" },
        { 11, 2, "Jump" },       { 12, 3, "Trigger+Gate" }, { 13, 0, "Norm Open" },
        { 13, 3, "Sus C/Seq O" }, { 16, 0, "Stereo" },     { 16, 1, "Mono" },
        { 17, 0, "Equal Temperam." }, { 17, 4, "1/4 Tone Equal Temp." }, { 17, 16, "Arabian C" },
        { 17, 17, "17" },        { 50, 0, "Curve 1" },     { 51, 3, "Curve 4" },
        { 50, 4, "4" },          { 4, -1, "-1" },          { 99, 5, "5" },
    };

    for (const auto& c : cases)
        EXPECT_EQ(globalValueText(c.list, c.value), c.text) << "list " << c.list << " value " << c.value;
}

// For each row that is not a toggle, every value from 0 to its maximum must read differently, so
// no two menu items share a name.
TEST(GlobalValueText, EveryOfferedValueOfEveryRowHasItsOwnText)
{
    for (const auto& row : GlobalSettingsLayout::rows)
    {
        if (row.kind == GlobalSettingsLayout::toggle)
            continue;
        juce::StringArray texts;
        for (int v = 0; v <= row.maximum; ++v)
            texts.addIfNotAlreadyThere(globalValueText(row.optionList, v));
        EXPECT_EQ(texts.size(), row.maximum + 1) << row.label;
    }
}
