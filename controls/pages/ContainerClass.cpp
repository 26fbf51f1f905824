/*
 * A program finder. It lists every program of the engine as a name followed by its index, narrows
 * the list by a typed prefix and selects the chosen program in the engine. keyPressed drives
 * filterByName, moveSelection and selectHighlighted. These share entries, matches, selectedIndex
 * and typedText, and keep the two read-only fields in step with them. paint draws the matches
 * around the name field. A change message is the finder's only signal to its owner; it is sent on
 * Esc, on Return after a selection, and on a click.
 */
#include "controls/pages/ContainerClass.h"

#include "controls/keyboard/KeyPlayClass.h"
#include "controls/keyboard/ModifierKeyNames.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"

#include <cstring>

namespace
{
constexpr int numPrograms = MidiCntrState::numGroups * programsPerGroup;
constexpr int numberDigits = 4; // the index behind each name
constexpr int shownDigits = 3;  // the program number shown and selected
constexpr int fieldFontHeight = 24;

juce::Font arial(float height)
{
    return juce::Font("Arial", height, juce::Font::plain);
}
} // namespace

ContainerClass::ContainerClass(VarnexAudioProcessor* owner) : processor(owner)
{
    configureField(numberField);
    numberField.setCaretVisible(false);
    numberField.setInputRestrictions(shownDigits, "0123456789");
    configureField(nameField);
    nameField.setCaretVisible(true);
    nameField.setCaretPosition(0);

    addAndMakeVisible(numberField);
    addAndMakeVisible(nameField);
    setWantsKeyboardFocus(true);
    buildEntries();
}

ContainerClass::~ContainerClass() = default;

void ContainerClass::configureField(juce::TextEditor& field)
{
    field.setMultiLine(false);
    field.setReadOnly(true);
    field.setPopupMenuEnabled(false);
    field.setScrollbarsShown(false);
    // Typing goes through the finder, never into a field.
    field.setWantsKeyboardFocus(false);
    field.setFont(arial((float) fieldFontHeight));
    field.setColour(juce::TextEditor::textColourId, juce::Colour(0xffe9e5e1));
    field.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00e9e5e1));
    field.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xffe9e5e1));
    field.setColour(juce::TextEditor::outlineColourId, juce::Colour(0));
    field.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0));
    field.setColour(juce::TextEditor::shadowColourId, juce::Colour(0));
    field.setColour(juce::CaretComponent::caretColourId, juce::Colour(0xffe5e5e3));
}

void ContainerClass::buildEntries()
{
    auto& engine = processor->engine;
    {
        // A program stored from the MIDI input thread must not change a group while it is read.
        const juce::ScopedLock sl(engine.lock);
        for (int index = 0; index < numPrograms; ++index)
        {
            const auto* group = engine.groups[index / programsPerGroup];
            const auto name = group != nullptr ? group->slotName(index % programsPerGroup) : juce::String();
            // Each entry is the slot's name followed by its index padded to four digits, so "Bass"
            // at index 37 becomes "Bass0037"; a missing group gives a bare number.
            entries.add(name + juce::String(index).paddedLeft('0', numberDigits));
        }
    }
    // By character codes, case-sensitive: upper-case letters before lower-case ones.
    entries.sort(false);
}

juce::String ContainerClass::namePart(const juce::String& entry)
{
    // Strips the four index digits: "Bass0037" gives "Bass", and an entry that is only digits
    // gives an empty name.
    return entry.length() > numberDigits ? entry.dropLastCharacters(numberDigits) : juce::String();
}

juce::String ContainerClass::numberPart(const juce::String& entry)
{
    // Only the last three digits: "Bass0037" gives "037", which getIntValue reads as 37.
    return entry.getLastCharacters(shownDigits);
}

juce::juce_wchar ContainerClass::characterOf(const juce::KeyPress& key, bool shift)
{
    const int code = key.getKeyCode();

    // Letters come back lower case; Shift with a digit gives the symbol above it (Shift+1 gives
    // '!'), and keypad digits give plain digits.
    if (code >= 'A' && code <= 'Z')
        return (juce::juce_wchar) (code - 'A' + 'a');
    if (code >= 'a' && code <= 'z')
        return (juce::juce_wchar) code;
    static const char shiftedDigits[] = ")!@#$%^&*(";
    if (code >= '0' && code <= '9')
        return (juce::juce_wchar) (shift ? shiftedDigits[code - '0'] : code);
    for (int digit = 0; digit <= 9; ++digit)
        if (code == juce::KeyPress::numberPad0 + digit)
            return (juce::juce_wchar) ('0' + digit);

    // Keys whose character changes with Shift, then the ones that keep it.
    static const char plain[] = "',./;=[]`";
    static const char shifted[] = "\"<>?:+{}~";
    for (int i = 0; plain[i] != 0; ++i)
        if (code == plain[i])
            return (juce::juce_wchar) (shift ? shifted[i] : plain[i]);
    // Backslash types nothing unless Shift turns it into '|'.
    if (code == '\\')
        return shift ? (juce::juce_wchar) '|' : 0;
    if (code == '*' || code == '+' || code == '-')
        return (juce::juce_wchar) code;
    // X11 delivers the character Shift made ("(" for Shift+9), which is typed as it is.
    const auto madeByShift = [code](const char* characters)
    { return code > 0 && code < 128 && std::strchr(characters, code) != nullptr; };
    if (shift && (madeByShift(shiftedDigits) || madeByShift(shifted) || code == '|'))
        return (juce::juce_wchar) code;
    // Any other key gives 0, which keyPressed treats as no character.
    return 0;
}

void ContainerClass::filterByName(const juce::String& text)
{
    typedText = text;
    // Every new text starts the selection again at the first match.
    selectedIndex = 0;
    matches.clear();

    const int n = text.length();
    // A case-insensitive prefix match against the whole entry; an empty text matches nothing.
    if (n > 0)
    {
        const auto wanted = text.toLowerCase();
        for (const auto& entry : entries)
            if (entry.length() >= n && entry.substring(0, n).toLowerCase() == wanted)
                matches.add(entry);
    }

    if (matches.isEmpty())
    {
        // A key that leaves no match clears the search.
        typedText.clear();
        numberField.setText({}, false);
    }
    else
    {
        // The text takes the case of the first match.
        typedText = matches[0].substring(0, n);
        numberField.setText(numberPart(matches[0]), false);
    }

    nameField.setText(typedText, false);
    repaintMatches();
}

void ContainerClass::moveSelection(int step)
{
    const int i = selectedIndex + step;
    // With fewer than two matches, or a step above the first, the selection goes to the first
    // match and the fields are left as they are.
    if (matches.size() < 2 || i < 0)
    {
        selectedIndex = 0;
        return;
    }
    // Past the end it holds at the last match: with 3 matches and selection 2, a step of +1 leaves
    // 2.
    if (i >= matches.size())
    {
        selectedIndex = matches.size() - 1;
        return;
    }

    selectedIndex = i;
    // The name field now shows the whole name, so a following Backspace filters on that name less
    // its last character.
    typedText = namePart(matches[i]);
    nameField.setText(typedText, false);
    numberField.setText(numberPart(matches[i]), false);
    repaintMatches();
}

void ContainerClass::selectHighlighted()
{
    // Nothing is chosen until a match has filled both fields.
    if (nameField.isEmpty() || numberField.isEmpty())
        return;

    const int n = numberField.getText().getIntValue();
    if (n < 0)
        return;

    auto& engine = processor->engine;
    // The index is split into group and slot before the engine selects it: with P programs per
    // group, index n goes to group n / P and slot n % P.
    engine.currentGroup = n / programsPerGroup;
    engine.currentSlot = n % programsPerGroup;
    engine.selectProgram(n, true, true);
}

bool ContainerClass::keyPressed(const juce::KeyPress& key)
{
    using K = juce::KeyPress;
    const int code = key.getKeyCode();
    const auto modifiers = key.getModifiers();

    if (code == K::upKey)
        moveSelection(-1);
    else if (code == K::downKey)
        moveSelection(1);
    else if (code == K::leftKey || code == K::tabKey)
    {
    }
    else if (code == K::escapeKey)
        sendChangeMessage();
    else if (code == K::rightKey)
        selectHighlighted();
    else if (code == K::returnKey)
    {
        // With an empty name, Return is consumed and nothing happens; otherwise it selects and
        // then signals.
        if (!nameField.isEmpty())
        {
            selectHighlighted();
            sendChangeMessage();
        }
    }
    else if (code == K::backspaceKey || code == K::deleteKey)
        filterByName(typedText.dropLastCharacters(1));
    else if (code == K::insertKey)
        return false;
    else
    {
        auto& engine = processor->engine;
        // With the computer keys on (settings byte 1), Shift with a key is passed to the engine
        // with its code plus 32, and the engine's answer says whether the key was taken.
        if (engine.settings.getByte(SettingsBlock::computerKeysOn) == 1 && modifiers.isShiftDown())
            return engine.computerKeyPressed(KeyPlayClass::letterCaseFreeCodeOf(key) + 32);
        // Without Alt the key is left to other handlers; Alt with a key is what types into the
        // search.
        if (!modifiers.isAltDown())
            return false;

        const auto character = characterOf(key, modifiers.isShiftDown());
        // A key with no character still runs the filter again, which moves the selection back to
        // the first match.
        filterByName(character != 0 ? typedText + juce::String::charToString(character) : typedText);
    }
    return true;
}

bool ContainerClass::keyStateChanged(bool)
{
    // Every key state change goes to the engine, and its answer is returned.
    return processor->engine.computerKeysReleased();
}

void ContainerClass::resized()
{
    // Centres the 320-wide name field, with the number field 60 to its left: a 1000-wide finder
    // puts the number at 340 and the name at 400.
    const int x = (getWidth() - 320) / 2;
    const int y = (getHeight() - 32) / 2;
    numberField.setBounds(x, y, 50, 32);
    nameField.setBounds(x + 60, y, 320, 32);
}

void ContainerClass::repaintMatches()
{
    const int left = juce::jmax(0, numberField.getX() - 5);
    // A full-height band from 5 left of the number field to beyond the category column (drawn at
    // the name's x + 314, 300 wide), so every match row is covered.
    const int right = juce::jmin(getWidth(), numberField.getX() + nameField.getWidth() + 395);
    if (right > left)
        repaint(left, 0, right - left, getHeight());
}

juce::String ContainerClass::categoryOfEntry(const juce::String& entry) const
{
    const int k = numberPart(entry).getIntValue();
    // The slot k % P's block in the group data, plus the category offset; a missing group or an
    // offset outside the data reads as category 0.
    const size_t at = (size_t) ((k % programsPerGroup) * programSize + categoryOffset);
    int category = 0;
    {
        // Only the byte is read under the lock, never the drawing.
        const juce::ScopedLock sl(processor->engine.lock);
        const auto* group = processor->engine.groups[k / programsPerGroup];
        if (group != nullptr && at < group->data.size())
            category = group->data[at];
    }
    return categoryText(category);
}

void ContainerClass::paint(juce::Graphics& g)
{
    const int nx = numberField.getX(), ny = numberField.getY();
    const auto search = nameField.getBounds();
    const int sx = search.getX(), sy = search.getY(), sw = search.getWidth(), sh = search.getHeight();

    g.fillAll(juce::Colour(backgroundColour));

    g.setColour(juce::Colour(0xccffffff));
    g.setFont(arial(18.0f));
    g.drawText("Find Program by name: ", nx - 300, ny, 300, 30, juce::Justification::centredRight, true);

    g.setColour(juce::Colour(0x99000000));
    g.fillRect(sx, sy, sw, sh);

    // The highlighted match lies behind the name field, the others run above and below it.
    const int pitch = sh + 2;
    // Row i sits (i - selectedIndex) pitches from the name field: with pitch 34 and selection 2,
    // match 0 is drawn 68 above it.
    const auto rowY = [&](int i) { return sy - selectedIndex * pitch + i * pitch; };
    // Rows too close to the top or bottom edge are skipped.
    const auto rowShown = [&](int y) { return y >= 37 && y < getHeight() - 36; };

    g.setColour(juce::Colour(0x66ffffff));
    g.setFont(arial(24.0f));
    for (int i = 0; i < matches.size(); ++i)
    {
        const int y = rowY(i);
        if (!rowShown(y))
            continue;
        g.drawText(namePart(matches[i]), sx + 4, y, 300, pitch, juce::Justification::centredLeft, true);
        // The selected match's number is left to the number field.
        if (i != selectedIndex)
            g.drawText(numberPart(matches[i]), sx - 55, y, 40, pitch, juce::Justification::centredLeft, true);
    }

    g.setColour(juce::Colour(0x55ffffff));
    g.setFont(arial(20.0f));
    for (int i = 0; i < matches.size(); ++i)
    {
        const int y = rowY(i);
        if (rowShown(y))
            g.drawText(categoryOfEntry(matches[i]), sx + 314, y, 300, pitch, juce::Justification::centredLeft, true);
    }

    g.setColour(juce::Colour(0xddffffff));
    g.setFont(arial(14.0f));
    const juce::String help[] = {
        "To search: Use " + ModifierKeyNames::option() + " + letter keys.",
        "To navigate: Use Arrow-up and Arrow-down key.",
        "Select programs: > Arrow-right key.",
        "Close: Esc key.",
        "Select and close: Enter key.",
    };
    for (int line = 0; line < 5; ++line)
        g.drawText(help[line], 20, 20 + 20 * line, 300, 20, juce::Justification::centredLeft, true);
}

void ContainerClass::mouseDown(const juce::MouseEvent&)
{
    // A click or double-click anywhere sends the same message as Esc.
    sendChangeMessage();
}

void ContainerClass::mouseDoubleClick(const juce::MouseEvent&)
{
    sendChangeMessage();
}

// The remaining mouse handlers are left empty, so these events do nothing here.
void ContainerClass::mouseMove(const juce::MouseEvent&) {}
void ContainerClass::mouseEnter(const juce::MouseEvent&) {}
void ContainerClass::mouseExit(const juce::MouseEvent&) {}
void ContainerClass::mouseDrag(const juce::MouseEvent&) {}
void ContainerClass::mouseUp(const juce::MouseEvent&) {}
void ContainerClass::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}
