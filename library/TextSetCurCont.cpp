/*
 * Fills a dialog that names a preset and picks one of the 40 slots it replaces, then reports the
 * choice. prepare() is called at each opening; it reads the name and the host program index from
 * the processor, and resized then places the field and the slot box. A press inside the box opens
 * a menu whose answer arrives later through slotChosen. OK reports chosenSlot, and the typed name
 * stays in nameField for the listener to read.
 */
#include "library/TextSetCurCont.h"

#include "device/VarnexAudioProcessor.h"
#include "model/Bank_Program.h"

TextSetCurCont::TextSetCurCont(VarnexAudioProcessor& processorToUse)
    : processor(processorToUse)
{
    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible(*button);
        button->addListener(this);
    }

    nameField.setMultiLine(false, false);
    nameField.setReturnKeyStartsNewLine(false);
    nameField.setReadOnly(false);
    nameField.setCaretVisible(true);
    nameField.setScrollbarsShown(true);
    nameField.setPopupMenuEnabled(true);
    nameField.setFont(juce::Font(16.0f));
    addAndMakeVisible(nameField);

    setSize(600, 400);
}

TextSetCurCont::~TextSetCurCont() = default;

void TextSetCurCont::addListener(textSetCurListener* listener)
{
    listeners.add(listener);
}

// The name is read under the engine's lock, and the string is built after the lock is released;
// slot 0 named Pad gives "1    Pad".
juce::String TextSetCurCont::slotText(int slot) const
{
    juce::String name;
    {
        const juce::ScopedLock sl(processor.engine.lock);
        name = processor.engine.programGroup->slotName(slot);
    }
    return juce::String(slot + 1) + "    " + name;
}

void TextSetCurCont::prepare()
{
    juce::String name;
    {
        const juce::ScopedLock sl(processor.engine.lock);
        name = processor.engine.programGroup->currentName();
    }
    if (name.isEmpty() || name.startsWith("---"))
        name = "Untitled";
    nameField.setText(name.trimEnd(), juce::sendNotification);

    int slot = processor.engine.hostProgramIndex.load();
    if (slot < 0)
    {
        slot = 0;
        processor.engine.hostProgramIndex = 0;
    }
    // The index never names a slot beyond the 40, but the dialog's slot must hold whatever it
    // was given.
    chosenSlot = juce::jlimit(0, numSlots - 1, slot);
    // The slot is clamped above, so an index of 57 shows slot 39's text.
    slotLabel = slotText(chosenSlot);
    // resized sets the box's x, which mouseDown tests presses against.
    resized();

    // The name can be typed at once (a dialog on screen; the focus needs a window).
    if (nameField.isShowing())
        nameField.grabKeyboardFocus();
}

void TextSetCurCont::slotChosen(int menuId)
{
    // 1005 chooses slot 5; 0 from a dismissed menu and 1040 are both rejected.
    if (menuId < firstSlotItem || menuId >= firstSlotItem + numSlots)
        return;
    chosenSlot = menuId - firstSlotItem;
    slotLabel = slotText(chosenSlot);
    repaint();
}

void TextSetCurCont::mouseDown(const juce::MouseEvent& event)
{
    const int x = event.x;
    const int y = event.y;
    // Strict bounds against the box as resized placed it; before the first resize, boxX is 0.
    if (! (x > boxX && x < boxX + boxWidth && y > boxY && y < boxY + boxHeight))
        return;

    ParDes menu;
    for (int i = 0; i < numSlots; ++i)
        menu.addMenuItem(firstSlotItem + i, slotText(i));

    // At the mouse, that is over the box: attached to the dialog, which covers the whole page,
    // the menu would open beside the page instead.
    menuRunner(menu, nullptr, [self = juce::Component::SafePointer<TextSetCurCont>(this)](int chosen) {
        if (self != nullptr)
            self->slotChosen(chosen);
    });
}

void TextSetCurCont::mouseUp(const juce::MouseEvent&) {}

void TextSetCurCont::paint(juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll(juce::Colour(backgroundColour));

    // The frame reaches one pixel outside the box on three sides and three pixels below it.
    const juce::Rectangle<int> frame(boxX - 1, boxY - 1, boxWidth + 2, boxHeight + 4);
    g.setColour(juce::Colour(0xff000000));
    g.fillRect(frame);
    g.setColour(juce::Colour(0xffffffff));
    g.drawRect(frame, 1);

    g.setFont(juce::Font(20.0f));
    g.drawText(slotLabel, juce::Rectangle<int>(boxX, boxY, boxWidth, boxHeight), juce::Justification::centred, true);

    g.setFont(juce::Font(24.0f));
    g.drawText("Preset name:", juce::Rectangle<int>(20, 24, w - 40, 30), juce::Justification::centred, true);
    // The same centring in an area 180 high puts "Replace:" at y 114, above the box at 140.
    g.drawText("Replace:", juce::Rectangle<int>(20, 24, w - 40, 180), juce::Justification::centred, true);
}

void TextSetCurCont::resized()
{
    const int w = getWidth();
    // The box follows the field's x, so both are centred at width 280.
    boxX = (w - 280) / 2;
    nameField.setBounds((w - 280) / 2, 64, 280, 24);
    okButton.setBounds((w - 220) / 2, 256, 100, 34);
    cancelButton.setBounds((w - 220) / 2 + 120, 256, 100, 34);
    okButton.repaint();
    cancelButton.repaint();
}

void TextSetCurCont::libButClicked(LibBut*, int id)
{
    if (id == okId)
    {
        const int slot = chosenSlot;
        // The slot is captured by value, so a listener that reopens the dialog does not change
        // what later listeners receive.
        listeners.call(*this, [slot](textSetCurListener& l) { l.textSetCurConfirmed(slot); });
    }
    else if (id == cancelId)
    {
        listeners.call(*this, [](textSetCurListener& l) { l.textSetCurCancelled(); });
    }
}

void TextSetCurCont::libButMouseEnter(LibBut*, int) {}
void TextSetCurCont::libButMouseExit(LibBut*, int) {}
