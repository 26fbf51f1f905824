/*
 * Shows a question over a page and reports which button answered it. openOver makes the overlay
 * once per page and lays it over the page. show() then fills it for one question and keeps the
 * request code and id that libButClicked hands back to every listener. resized lays out from the
 * current visibility of the field, the chooser and the "NO" button, so show() calls it after
 * changing them. The category box is shared: resized sets its row and width, and paint and
 * mouseDown centre it through chooserBounds.
 */
#include "library/TextInputCont.h"

#include "look/ParDes.h"
#include "model/ProgramConstants.h"

namespace
{
// The menu offers six entries past the last category, each "*/*".
constexpr int categoryMenuItems = 26;

// Menu ids start at 1 so that 0 stays free for a dismissed menu; id 1 shows category 0 and id 26
// category 25.
void addCategoryItems(ParDes& menu)
{
    for (int id = 1; id <= categoryMenuItems; ++id)
        menu.addMenuItem(id, categoryText(id - 1));
}
} // namespace

TextInputCont::TextInputCont()
{
    // All three buttons start hidden and heard by the overlay; only confirm is shown until show()
    // decides each button from its text.
    for (auto* button : { &confirmButton, &cancelButton, &noButton })
    {
        addChildComponent(button);
        button->addListener(this);
    }
    confirmButton.setVisible(true);

    textField.setMultiLine(false);
    textField.setReturnKeyStartsNewLine(false);
    textField.setReadOnly(false);
    textField.setScrollbarsShown(true);
    textField.setCaretVisible(true);
    textField.setPopupMenuEnabled(true);
    textField.setFont(juce::Font(16.0f));
    addAndMakeVisible(textField);

    messageLabel.setFont(juce::Font(24.0f));
    messageLabel.setJustificationType(juce::Justification::centred);
    messageLabel.setEditable(false);
    // A message wider than the overlay takes more lines rather than being squeezed into one.
    messageLabel.setMinimumHorizontalScale(1.0f);
    messageLabel.setColour(juce::Label::textColourId, juce::Colour(0xffffffff));
    messageLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colour(0xffffffff));
    messageLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    addAndMakeVisible(messageLabel);

    setSize(600, 400);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::addListener(textmsgListener* listener)
{
    listeners.add(listener);
}

// The page owns the overlay through the unique_ptr; the listener is added only when the overlay is
// made, so a later call with another listener does not add that one.
TextInputCont& TextInputCont::openOver(std::unique_ptr<TextInputCont>& overlay, juce::Component& page,
                                      textmsgListener& listener, bool withTextField)
{
    if (overlay == nullptr)
    {
        overlay = std::make_unique<TextInputCont>();
        page.addChildComponent(*overlay);
        overlay->addListener(&listener);
    }
    overlay->setBounds(page.getLocalBounds());
    overlay->setVisible(true);
    overlay->toFront(false);
    overlay->textField.setVisible(withTextField);
    return *overlay;
}

void TextInputCont::show(const juce::String& message, const juce::String& fieldText, const juce::String& cancelText,
                         const juce::String& confirmText, const juce::String& noText, int categoryIndex, int code, int id)
{
    messageLabel.setText(message, juce::dontSendNotification);
    textField.setText(fieldText, false);

    requestCode = code;
    requestId = id;
    category = categoryIndex;

    // Any negative index hides the chooser and keeps its last text, while category still takes the
    // negative value.
    chooserShown = categoryIndex >= 0;
    if (chooserShown)
        categoryText = ::categoryText(categoryIndex);

    // Pairs each button with its text so one loop decides caption and visibility; an empty noText,
    // for example, hides "NO", and resized then centres two buttons.
    const std::pair<LibBut*, const juce::String*> buttons[] = {
        { &cancelButton, &cancelText }, { &confirmButton, &confirmText }, { &noButton, &noText }
    };
    for (const auto& [button, text] : buttons)
    {
        if (text->isNotEmpty())
            button->caption = *text;
        button->setVisible(text->isNotEmpty());
    }

    resized();
    repaint();

    // A question that asks for text takes what is typed at once (on screen; the focus needs a
    // window).
    if (textField.isVisible() && textField.isShowing())
        textField.grabKeyboardFocus();
}

void TextInputCont::resized()
{
    const int w = getWidth();

    textField.setBounds((w - 280) / 2, 64, 280, 24);

    int buttonY = 116;
    // The chooser sits between the field and the buttons and pushes the buttons down by 20 pixels;
    // its x is left to chooserBounds.
    if (chooserShown)
    {
        categoryBox.setY(94);
        categoryBox.setWidth(280);
        buttonY = 136;
    }
    // A notice too long for one line (one that names two files, or two notices joined) takes as
    // many lines as it needs where no text field is shown, the buttons moving down when it needs
    // more than two, rather than being cut off where it says the most.
    const int lines = textField.isVisible() ? 1 : messageLines(w - 40);
    messageLabel.setBounds(20, 24, w - 40, lines * messageLineHeight);
    // The label's bottom is 24 plus 30 per line, and 16 more is added: one or two lines give 70 or
    // 100 and keep 116, while three give 130 and move the buttons down.
    buttonY = juce::jmax(buttonY, messageLabel.getBottom() + 16);

    // Three buttons of 100 with gaps of 20 span 340, and two span 220; at width 600, confirm
    // starts at 130 or 190, with cancel last in either case.
    const int x = noButton.isVisible() ? (w - 340) / 2 : (w - 220) / 2;
    confirmButton.setBounds(x, buttonY, 100, 34);
    if (noButton.isVisible())
    {
        noButton.setBounds(x + 120, buttonY, 100, 34);
        cancelButton.setBounds(x + 240, buttonY, 100, 34);
    }
    else
    {
        cancelButton.setBounds(x + 120, buttonY, 100, 34);
    }

    for (auto* button : { &confirmButton, &noButton, &cancelButton })
        button->repaint();
}

int TextInputCont::messageLines(int width) const
{
    // As the label lays out text of several lines: word-wrapped within its border.
    const auto font = messageLabel.getFont();
    const auto textWidth = messageLabel.getBorderSize().subtractedFrom(juce::Rectangle<int>(width, messageLineHeight)).getWidth();
    juce::GlyphArrangement arrangement;
    arrangement.addJustifiedText(font, messageLabel.getText().trim(), 0.0f, 0.0f, (float) textWidth, juce::Justification::centred);
    // The laid-out height divided by one line's height, rounded; an empty message has no height
    // and still counts as one line.
    return juce::jmax(1, juce::roundToInt(arrangement.getBoundingBox(0, -1, false).getHeight() / font.getHeight()));
}

void TextInputCont::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(backgroundColour));

    if (! chooserShown)
        return;

    categoryBox = chooserBounds();
    g.setColour(juce::Colour(0xff272527));
    g.fillRect(categoryBox);
    g.setColour(juce::Colour(0xfff2f0f0));
    g.setFont(juce::Font("Arial", categoryFontHeight, juce::Font::plain));
    g.drawText(categoryText, categoryBox, juce::Justification::centred, true);
}

void TextInputCont::mouseDown(const juce::MouseEvent& event)
{
    if (! chooserShown)
        return;

    // The box as paint places it, so that a press before the first paint finds it too.
    const auto box = chooserBounds();
    const auto position = event.getPosition();
    const bool inside = box.getX() < position.x && position.x < box.getRight() && box.getY() < position.y
                        && position.y < box.getBottom();
    if (! inside)
        return;

    ParDes menu;
    addCategoryItems(menu);
    // The menu answers later, possibly after the overlay is deleted; the SafePointer is then null
    // and the answer is dropped.
    menuRunner(menu, &textField, [self = juce::Component::SafePointer<TextInputCont>(this)](int chosenId) {
        if (self != nullptr)
            self->categoryChosen(chosenId);
    });
}

void TextInputCont::mouseUp(const juce::MouseEvent&)
{
}

void TextInputCont::categoryChosen(int menuId)
{
    // 0 from a dismissed menu and any id outside 1..26 leave the category unchanged.
    if (menuId <= 0 || menuId > categoryMenuItems)
        return;

    category = menuId - 1;
    categoryText = ::categoryText(category);
    repaint(chooserBounds().getIntersection(getLocalBounds()));
}

juce::Rectangle<int> TextInputCont::chooserBounds() const
{
    // Keeps the box's y, width and height and only centres it: a width of 280 in an overlay of 600
    // gives x 160.
    return categoryBox.withX((getWidth() - categoryBox.getWidth()) / 2);
}

void TextInputCont::libButClicked(LibBut*, int id)
{
    // Copies are taken before any listener runs: a listener that shows another question replaces
    // requestCode and requestId, and the listeners after it still get the answered question's
    // values.
    const int code = requestCode;
    const int requestIdentifier = requestId;

    if (id == confirmId)
        listeners.call(*this, [&](textmsgListener& listener) { listener.textMsgConfirmed(code, requestIdentifier); });
    else if (id == noId)
        listeners.call(*this, [&](textmsgListener& listener) { listener.textMsgDeclined(code, requestIdentifier); });
    else if (id == cancelId)
        listeners.call(*this, [&](textmsgListener& listener) { listener.textMsgCancelled(code, requestIdentifier); });
}

void TextInputCont::libButMouseEnter(LibBut*, int)
{
}

void TextInputCont::libButMouseExit(LibBut*, int)
{
}
