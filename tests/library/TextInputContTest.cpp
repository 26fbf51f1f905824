/*
 * Tests the TextInputCont overlay: its initial parts, and how show() lays out the message, field,
 * buttons and category chooser for a given width. It also checks that the message label grows by
 * 30 pixels per line. Further tests check that show() replaces the previous question, and that
 * openOver hands keyboard focus to the field only when one is asked for. Others check that each
 * button answers every distinct listener once with the request code and id, and that the category
 * chooser opens a menu through an injected runner and takes its answer. Painting is checked
 * through recorded fills and glyphs.
 */
#include "library/TextInputCont.h"

#include "controls/OnScreenWindow.h"
#include "controls/WidgetPainting.h"
#include "model/ProgramConstants.h"
#include "support/MouseEvents.h"
#include "support/RecordingMenuRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes every answer into a log shared by several listeners, so one vector shows both which
// listeners heard an answer and in what order.
struct RecordingListener : textmsgListener
{
    RecordingListener(std::string listenerName, std::vector<std::string>& sharedLog)
        : name(std::move(listenerName)), log(sharedLog)
    {
    }

    void record(const char* what, int code, int id)
    {
        log.push_back(name + " " + what + " " + std::to_string(code) + "/" + std::to_string(id));
    }

    void textMsgConfirmed(int code, int id) override { record("confirmed", code, id); }
    void textMsgDeclined(int code, int id) override { record("declined", code, id); }
    void textMsgCancelled(int code, int id) override { record("cancelled", code, id); }

    std::string name;
    std::vector<std::string>& log;
};

// Shorthand for the integer rectangles the layout assertions compare against.
juce::Rectangle<int> at(int x, int y, int w, int h) { return { x, y, w, h }; }
} // namespace

TEST(TextInputCont, StartsWithOnlyTheConfirmButtonAndTheEmptyField)
{
    TextInputCont overlay;

    // A fresh overlay is 600 x 400, with no category and a request code and id of zero before any
    // show().
    EXPECT_EQ(overlay.getBounds(), at(0, 0, 600, 400));
    EXPECT_EQ(overlay.backgroundColour, 0xff191919u);
    EXPECT_EQ(overlay.categoryBox, at(0, 0, 150, 30));
    EXPECT_FALSE(overlay.chooserShown);
    EXPECT_EQ(overlay.category, -1);
    EXPECT_EQ(overlay.categoryFontHeight, 15.0f);
    EXPECT_EQ(overlay.requestCode, 0);
    EXPECT_EQ(overlay.requestId, 0);

    struct Row
    {
        LibBut* button;
        const char* caption;
        int id;
        bool visible;
    };
    // Only the OK button shows at first. Each button is a child of the overlay and has the overlay
    // as its sole listener.
    const Row rows[] = {
        { &overlay.confirmButton, "OK", 1201, true },
        { &overlay.cancelButton, "Cancel", 1202, false },
        { &overlay.noButton, "NO", 1200, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(row.button->caption, row.caption);
        EXPECT_EQ(row.button->id, row.id);
        EXPECT_EQ(row.button->isVisible(), row.visible);
        EXPECT_EQ(row.button->getParentComponent(), &overlay);
        EXPECT_EQ(row.button->listeners.size(), 1);
        EXPECT_EQ(row.button->listeners[0], &overlay);
    }

    // The field starts empty, single-line and editable in a 16-high font. The label is centred
    // white text, 24 high.
    EXPECT_TRUE(overlay.textField.isVisible());
    EXPECT_EQ(overlay.textField.getParentComponent(), &overlay);
    EXPECT_TRUE(overlay.textField.isEmpty());
    EXPECT_FALSE(overlay.textField.isMultiLine());
    EXPECT_FALSE(overlay.textField.isReadOnly());
    EXPECT_FLOAT_EQ(overlay.textField.getFont().getHeight(), 16.0f);
    EXPECT_TRUE(overlay.messageLabel.isVisible());
    EXPECT_FLOAT_EQ(overlay.messageLabel.getFont().getHeight(), 24.0f);
    EXPECT_EQ(overlay.messageLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(overlay.messageLabel.findColour(juce::Label::textColourId), juce::Colour(0xffffffff));
}

TEST(TextInputCont, LaysItsPartsOutByWidthButtonsAndChooser)
{
    struct Row
    {
        int width;
        const char *cancel, *confirm, *no;
        int category;
        juce::Rectangle<int> confirmBounds, noBounds, cancelBounds;
    };
    // Buttons are 100 x 34, 120 apart, ordered confirm, no, cancel, and the row is centred. Two
    // buttons span 220, so on 600 the confirm starts at (600 - 220) / 2 = 190; three buttons span
    // 340, giving 130. A chooser (category >= 0) moves the buttons from y 116 to 136. A hidden
    // confirm still takes its place, and on 601 the three-button start is (601 - 340) / 2 = 130
    // after integer division.
    const Row rows[] = {
        { 600, "", "OK", "", -1, at(190, 116, 100, 34), {}, {} },
        { 600, "Cancel", "OK", "", -1, at(190, 116, 100, 34), {}, at(310, 116, 100, 34) },
        { 600, "Cancel", "YES", "NO", -1, at(130, 116, 100, 34), at(250, 116, 100, 34), at(370, 116, 100, 34) },
        { 600, "Cancel", "OK", "", 2, at(190, 136, 100, 34), {}, at(310, 136, 100, 34) },
        { 1000, "Cancel", "OK", "", -1, at(390, 116, 100, 34), {}, at(510, 116, 100, 34) },
        { 1000, "Cancel", "YES", "NO", 5, at(330, 136, 100, 34), at(450, 136, 100, 34), at(570, 136, 100, 34) },
        // A hidden confirm button keeps its place; the cancel button stays 120 to its right.
        { 600, "Cancel", "", "", -1, at(190, 116, 100, 34), {}, at(310, 116, 100, 34) },
        { 601, "Cancel", "", "NO", -1, at(130, 116, 100, 34), at(250, 116, 100, 34), at(370, 116, 100, 34) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.width) + " " + row.cancel + "/" + row.confirm + "/" + row.no + " "
                     + std::to_string(row.category));
        TextInputCont overlay;
        overlay.setSize(row.width, 400);
        // show takes the message, the field's text, the cancel, confirm and no captions, the
        // category, and the request code and id. An empty caption hides its button.
        overlay.show("Message", "", row.cancel, row.confirm, row.no, row.category, 7, 8);

        const int w = row.width;
        // The field is 280 wide and centred, so on 600 it starts at 160. The label spans the width
        // less 20 on each side.
        EXPECT_EQ(overlay.textField.getBounds(), at((w - 280) / 2, 64, 280, 24));
        EXPECT_EQ(overlay.messageLabel.getBounds(), at(20, 24, w - 40, 30));
        EXPECT_EQ(overlay.confirmButton.getBounds(), row.confirmBounds);
        EXPECT_EQ(overlay.confirmButton.isVisible(), juce::String(row.confirm).isNotEmpty());
        EXPECT_EQ(overlay.noButton.isVisible(), ! row.noBounds.isEmpty());
        EXPECT_EQ(overlay.cancelButton.isVisible(), ! row.cancelBounds.isEmpty());
        if (overlay.noButton.isVisible())
        {
            EXPECT_EQ(overlay.noButton.getBounds(), row.noBounds);
        }
        if (overlay.cancelButton.isVisible())
        {
            EXPECT_EQ(overlay.cancelButton.getBounds(), row.cancelBounds);
        }
        if (row.category >= 0)
        {
            EXPECT_EQ(overlay.categoryBox.getY(), 94);
            EXPECT_EQ(overlay.categoryBox.getWidth(), 280);
            EXPECT_EQ(overlay.categoryBox.getHeight(), 30);
            // Layout fixes the box's y and size; its x is asserted only after a paint, centred
            // like the field.
            recordPaint(overlay);
            EXPECT_EQ(overlay.categoryBox, at((w - 280) / 2, 94, 280, 30)) << "centred where it is drawn";
        }
    }
}

TEST(TextInputCont, ANoticeTakesTheLinesItNeedsWhereNoFieldIsShownEachDrawnWhole)
{
    const juce::String longNotice = "The changes made when the library window last closed could not go into \"default_Lib..p5_l\" "
                                    "(it was being written by another instance); they are in \"default_Lib (2)..p5_l\".";
    struct Case
    {
        const char* what;
        juce::String message;
        bool withField;
        int height;
    };
    // Two notices joined at an opening: a library still damaged, and the note of an earlier close.
    const juce::String joinedNotices = "\"default_Lib..p5_l\" is damaged and was not read; changes go to \"default_Lib (3)..p5_l\".\n"
                                       + longNotice;
    // On a 1000-wide overlay the label is 960 wide. Each line adds 30 pixels: one line gives 30, a
    // wrapped notice 60 and the joined pair 90. A notice just wider than the label takes two lines
    // rather than being squeezed onto one. A shown field holds the label at 30 whatever the
    // message's length.
    const Case cases[] = {
        { "a short notice", "Delete Program?", false, 30 },
        { "a long notice", longNotice, false, 60 },
        { "a notice a little wider than the overlay: two lines, not one squeezed",
          "\"default_Lib..p5_l\" is the file this window keeps the library in, and it is written on its own. Choose another name to "
          "save a copy.",
          false, 60 },
        { "two notices joined, three lines", joinedNotices, false, 90 },
        { "a long question above its field: the field keeps its place", longNotice, true, 30 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TextInputCont overlay;
        overlay.setSize(1000, 528);
        overlay.textField.setVisible(c.withField);
        // Only the no caption is set, so that button is the one whose place below the label is
        // checked.
        overlay.show(c.message, "", "", "", "OK", -1, 0, 0);
        const auto label = overlay.messageLabel.getBounds();
        EXPECT_EQ(label, juce::Rectangle<int>(20, 24, 960, c.height));
        EXPECT_GE(overlay.noButton.getY(), label.getBottom() + 10) << "the button stands below the message";

        // Every line is drawn whole: text cut off by the label's box would touch its edges.
        const auto image = overlay.createComponentSnapshot(label, true, 1.0f);
        const auto litIn = [&image](int top, int bottom) {
            int lit = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    lit += image.getPixelAt(x, y).getBrightness() > 0.5f ? 1 : 0;
            return lit;
        };
        EXPECT_EQ(litIn(0, 2), 0) << "the top line's ascenders are cut";
        EXPECT_EQ(litIn(image.getHeight() - 2, image.getHeight()), 0) << "the bottom line's descenders are cut";
        EXPECT_GT(litIn(0, image.getHeight()), 0);
        if (c.height > 30)
        {
            // With two or more lines, lit text in the band 16 to 6 pixels above the bottom shows
            // that the last line fills the added height.
            EXPECT_GT(litIn(image.getHeight() - 16, image.getHeight() - 6), 0) << "the last line stands at the bottom";
        }
    }
}

TEST(TextInputCont, ShowReplacesTheQuestion)
{
    TextInputCont overlay;
    overlay.show("Rename Program", "Brass Pad", "Cancel", "Rename", "Keep", 3, 1104, 12);
    // The second show carries empty cancel and no captions, so those buttons hide but keep their
    // earlier captions. The message, field text, category and request are all replaced.
    overlay.show("Delete Program?", "", "", "DELETE", "", -1, 1106, 13);

    EXPECT_EQ(overlay.messageLabel.getText(), "Delete Program?");
    EXPECT_TRUE(overlay.textField.isEmpty());
    EXPECT_EQ(overlay.requestCode, 1106);
    EXPECT_EQ(overlay.requestId, 13);
    EXPECT_EQ(overlay.category, -1);
    EXPECT_FALSE(overlay.chooserShown);
    EXPECT_EQ(overlay.confirmButton.caption, "DELETE");
    EXPECT_TRUE(overlay.confirmButton.isVisible());
    // Hidden buttons keep the caption of the question before.
    EXPECT_FALSE(overlay.cancelButton.isVisible());
    EXPECT_EQ(overlay.cancelButton.caption, "Cancel");
    EXPECT_FALSE(overlay.noButton.isVisible());
    EXPECT_EQ(overlay.noButton.caption, "Keep");

    // The field's visibility is the owner's.
    overlay.textField.setVisible(false);
    // show fills the field's text but leaves its visibility as the owner set it.
    overlay.show("Name?", "Lead", "Cancel", "OK", "", -1, 1, 1);
    EXPECT_FALSE(overlay.textField.isVisible());
    EXPECT_EQ(overlay.textField.getText(), "Lead");
}

TEST(TextInputCont, AQuestionWithATextFieldOnScreenTakesTheKeysInIt)
{
    OnScreenWindow page(1000, 528);
    juce::TextEditor before; // where the keys were
    page.addAndMakeVisible(before);
    std::unique_ptr<TextInputCont> overlay;
    struct Silent : textmsgListener
    {
        void textMsgConfirmed(int, int) override {}
        void textMsgDeclined(int, int) override {}
        void textMsgCancelled(int, int) override {}
    } listener;

    for (const bool withField : { false, true, false })
    {
        SCOPED_TRACE(withField);
        before.grabKeyboardFocus();
        // openOver fills the given pointer, and show is chained on what it returns.
        TextInputCont::openOver(overlay, page, listener, withField).show("Rename Program", "Brass Pad", "Cancel", "OK", "", -1, 1, 2);
        // Focus moves to the field only when one was asked for; otherwise it stays with the editor
        // that had it.
        EXPECT_EQ(overlay->textField.hasKeyboardFocus(false), withField);
        EXPECT_EQ(before.hasKeyboardFocus(false), ! withField);
    }
    overlay.reset();
}

TEST(TextInputCont, ButtonsAnswerWithTheRequestCodeAndIdToEachListenerOnce)
{
    TextInputCont overlay;
    std::vector<std::string> log;
    RecordingListener a("A", log), b("B", log);
    overlay.addListener(&a);
    overlay.addListener(&b);
    // b is added twice, yet each answer reaches it once. The later-added listener hears first, so
    // the expected order is B, then A.
    overlay.addListener(&b);
    overlay.show("Save Current Library?", "", "Cancel", "YES", "NO", -1, 1108, 4);
    overlay.setVisible(true);

    struct Row
    {
        LibBut* button;
        const char* answer;
    };
    const Row rows[] = {
        { &overlay.confirmButton, "confirmed" },
        { &overlay.noButton, "declined" },
        { &overlay.cancelButton, "cancelled" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.answer);
        log.clear();
        // A press answers at once with the request's code 1108 and id 4: confirm as confirmed, no
        // as declined, cancel as cancelled.
        row.button->mouseDown(MouseEvents::at(*row.button, 5.0f, 5.0f));
        const std::string tail = std::string(" ") + row.answer + " 1108/4";
        EXPECT_EQ(log, std::vector<std::string>({ "B" + tail, "A" + tail }));
        // Answering does not hide the overlay; hiding it is left to the listeners.
        EXPECT_TRUE(overlay.isVisible()) << "the listener hides the overlay";
    }

    log.clear();
    // Even with the confirm button as sender, an id other than 1200, 1201 or 1202 produces no
    // answer.
    overlay.libButClicked(&overlay.confirmButton, 1203);
    EXPECT_TRUE(log.empty());
}

TEST(TextInputCont, TheCategoryChooserShowsAndTakesACategory)
{
    TextInputCont overlay;
    RecordingMenuRunner menus;
    // The runner records each menu request, so the test can inspect its items and answer it later.
    overlay.menuRunner = menus.runner();

    struct ShowRow
    {
        int category;
        const char* text;
    };
    for (const auto& row : { ShowRow { 0, "- Not Assigned -" }, ShowRow { 6, "Lead" }, ShowRow { 19, "User 4" },
                             ShowRow { 20, "*/*" }, ShowRow { 99, "*/*" } })
    {
        overlay.show("Category", "", "", "OK", "", row.category, 1, 1);
        EXPECT_TRUE(overlay.chooserShown);
        EXPECT_EQ(overlay.category, row.category);
        EXPECT_EQ(overlay.categoryText, row.text);
    }

    // Strictly inside the box at (160, 94, 280, 30) opens the menu at the text field.
    const auto press = [&](float x, float y) { overlay.mouseDown(MouseEvents::at(overlay, x, y)); };
    // On the default 600 width the box starts at (600 - 280) / 2 = 160, so x 160 and 440 and y 94
    // and 124 are its four edges. A press must lie strictly inside to open the menu.
    for (const auto& edge : { juce::Point<float>(160, 110), juce::Point<float>(440, 110), juce::Point<float>(300, 94),
                              juce::Point<float>(300, 124) })
        press(edge.x, edge.y);
    EXPECT_TRUE(menus.empty()) << "a press on the box's edge opens no menu";

    press(161, 95);
    ASSERT_EQ(menus.size(), 1u);
    const auto& shown = menus[0];
    EXPECT_EQ(shown.target, &overlay.textField);
    ASSERT_EQ(shown.ids.size(), 26u);
    ASSERT_EQ(shown.texts.size(), 26u);
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ(shown.ids[(size_t) i], i + 1);
        EXPECT_EQ(shown.texts[(size_t) i], i < 20 ? juce::String(categoryNames[(size_t) i]) : juce::String("*/*"));
    }

    // An answer is a menu id, one above its category, so 26 gives category 25 and 9 gives 8.
    menus.answerLast(26);
    EXPECT_EQ(overlay.category, 25);
    EXPECT_EQ(overlay.categoryText, "*/*");
    overlay.categoryChosen(9);
    EXPECT_EQ(overlay.category, 8);
    EXPECT_EQ(overlay.categoryText, "Bass");
    // Id 0 is the answer of a dismissed menu and leaves the category as it was.
    overlay.categoryChosen(0);
    EXPECT_EQ(overlay.category, 8) << "a dismissed menu changes nothing";

    // Without the chooser a press inside the old box opens nothing.
    overlay.show("Name?", "", "", "OK", "", -1, 1, 1);
    // After a show with category -1 the chooser is gone, so a press where the box was opens no
    // menu.
    press(300, 110);
    EXPECT_EQ(menus.size(), 1u);
}

TEST(TextInputCont, AnAnswerAfterTheOverlayWentIsDropped)
{
    RecordingMenuRunner menus;
    {
        TextInputCont overlay;
        overlay.menuRunner = menus.runner();
        overlay.show("Category", "", "", "OK", "", 1, 1, 1);
        // The press opens the menu, and the overlay is then destroyed with the menu still
        // unanswered.
        overlay.mouseDown(MouseEvents::at(overlay, 300, 110));
    }
    ASSERT_EQ(menus.size(), 1u);
    menus.answerLast(3); // must not touch the deleted overlay
}

TEST(TextInputCont, PaintsTheBackgroundAndTheChooserBox)
{
    TextInputCont overlay;
    overlay.setSize(1000, 400);
    overlay.show("Category", "", "", "OK", "", 12, 1, 1);
    const auto recorder = recordPaint(overlay);

    // The first fill is the background over the whole 1000 x 400. The second is the chooser box,
    // centred at (1000 - 280) / 2 = 360, y 94.
    ASSERT_GE(recorder->fills.size(), 2u);
    EXPECT_TRUE(recorder->fills[0].bounds.contains(juce::Rectangle<float>(0, 0, 1000, 400)));
    EXPECT_EQ(recorder->fills[0].colour, juce::Colour(0xff191919));
    EXPECT_EQ(recorder->fills[1].bounds, juce::Rectangle<float>(360, 94, 280, 30));
    EXPECT_EQ(recorder->fills[1].colour, juce::Colour(0xff272527));
    ASSERT_FALSE(recorder->glyphs.empty());
    // The box's text is drawn in a 15-high font, and for category 12 the text on its baseline
    // reads "Brass".
    EXPECT_EQ(recorder->glyphs[0].colour, juce::Colour(0xfff2f0f0));
    EXPECT_FLOAT_EQ(recorder->glyphs[0].font.getHeight(), 15.0f);
    EXPECT_EQ(recorder->textOnBaseline(recorder->glyphs[0].origin.y), "Brass");

    overlay.show("Name?", "", "", "OK", "", -1, 1, 1);
    const auto plain = recordPaint(overlay);
    // Without the chooser only the background fill is drawn, and no glyphs at all.
    EXPECT_EQ(plain->fills.size(), 1u);
    EXPECT_EQ(plain->glyphCount, 0);
}

