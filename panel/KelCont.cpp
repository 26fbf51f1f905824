/*
 * Implements the synth panel's per-byte control. Every read goes through storedValue to the
 * current program under the engine's lock and is limited by the engine's minimum and maximum
 * tables before it is shown. The mouse handlers compute a new value for each kind (toggle,
 * three-way cycle, knob drag, wheel step) and hand it to setValue. setValue compares and stores in
 * one hold of the lock, refreshes text and frame, and with notify reports to the host and sends
 * the NRPN. paint reads the stored byte again for the LEDs, while a knob's frame and text come
 * from the last showClamped.
 */
#include "panel/KelCont.h"

#include "controls/widgets/TruncToInt.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ParameterValueText.h"

#include <algorithm>

namespace
{
// Where the cells of the LED image lie.
constexpr int ledCell = 15;
// Cell origins in the LED image: row 0 is red and row 15 amber; column 0 is off and column 15 on.
constexpr int redRow = 0, amberRow = 15, offColumn = 0, onColumn = 15;

bool isEnvelopeByte(int byte) noexcept { return byte >= KelCont::firstEnvelopeByte && byte <= KelCont::lastEnvelopeByte; }
} // namespace

KelCont::KelCont(VarnexAudioProcessor& owner)
    : processor(owner)
{
}

KelCont::~KelCont() = default;

int KelCont::minimumOfByte() const
{
    return processor.engine.tables.minimumValue[index];
}

float KelCont::maximumOfByte() const
{
    return processor.engine.tables.maximumValue[index];
}

int KelCont::clampToRange(int newValue) const
{
    int clamped = newValue;
    // The maximum is tested first and the minimum last, so when a table minimum exceeds its
    // maximum the minimum wins. With range 0..127, 130 gives 127 and -3 gives 0.
    const float maximum = maximumOfByte();
    if ((float) newValue > maximum)
        clamped = truncToInt(maximum);
    const int minimum = minimumOfByte();
    if (clamped < minimum)
        clamped = minimum;
    return clamped;
}

int KelCont::storedValue() const
{
    auto& engine = processor.engine;
    const juce::ScopedLock sl(engine.lock);
    const auto& program = engine.programGroup->currentProgram;
    // An index past the program's end, or a negative one, reads as 0 rather than failing.
    if (index < 0 || index >= (int) program.size())
        return 0;
    return program[(size_t) index];
}

int KelCont::shownValue() const
{
    return clampToRange(storedValue());
}

int KelCont::knobFrame(int shown, int minimum, float maximum)
{
    // The float maximum is truncated, so the frame scale uses whole steps.
    const int range = truncToInt((double) (maximum - (float) minimum));
    if (range <= 0)
        return 0;
    // For example, range 0..127 and value 64 give (300 - 63 * 300 / 127) / 5 = 30.24, which is
    // frame 30.
    const double position = (300.0 - (double) (range - (shown - minimum)) * (300.0 / (double) range)) / 5.0;
    return juce::roundToInt(juce::jlimit(0.0, 60.0, position));
}

void KelCont::storeByte(int clamped)
{
    // A negative index stores nothing.
    if (index < 0)
        return;
    auto& engine = processor.engine;
    const juce::ScopedLock sl(engine.lock);
    auto& program = engine.programGroup->currentProgram;
    // A short edit buffer reads as 0 past its end; it grows to a whole program so the byte lands
    // at its own position.
    if (index >= (int) program.size())
        program.resize((size_t) std::max(128, index + 1), 0);
    program[(size_t) index] = (uint8_t) clamped;
}

void KelCont::showClamped(int clamped)
{
    // Only knobs have a frame; switches draw their LEDs from the stored byte at paint time.
    if (kind == ControlKind::knob)
        frame = knobFrame(clamped, minimumOfByte(), maximumOfByte());
    // The text of the value the control shows, so a knob never stands beside another value's text.
    valueText = parameterValueText((unsigned int) displayType, clamped);
    repaint();
}

void KelCont::setValue(int newValue, bool notify)
{
    // Any edit starts afresh: an earlier ignored click must not keep this control's later edits
    // from its listeners.
    eventCode = 0;

    const int clamped = clampToRange(newValue);
    // value is set even when the byte already holds it.
    value = clamped;

    bool changed = false;
    {
        // Compared and stored in one hold of the lock, so a value the host or the synthesizer
        // writes meanwhile cannot slip between the two.
        const juce::ScopedLock sl(processor.engine.lock);
        // storedValue and storeByte take the same lock again inside this one; JUCE's
        // CriticalSection is re-entrant, so the nesting on one thread does not block.
        changed = clamped != storedValue();
        if (changed)
            storeByte(clamped);
    }
    // An unchanged byte causes no repaint and keeps the current text.
    if (changed)
        showClamped(clamped);

    if (! notify)
        return;

    processor.reportParameterToHost(index, clamped);
    processor.engine.sendParameterNrpn(index, clamped, 0, 0.0);
    // Only this notify path moves the envelope graphs; showValue never sends the change message.
    // eventCode is 0 at this point for the listener.
    if (isEnvelopeByte(index))
        sendChangeMessage();
}

void KelCont::showValue(int newValue)
{
    // Shows without the lock and without storing, so the program is never changed by displaying
    // it.
    showClamped(clampToRange(newValue));
}

bool KelCont::isSwitchKind(int controlKind) noexcept
{
    return controlKind == ControlKind::narrowSwitchLeft || controlKind == ControlKind::pushSwitch
        || controlKind == ControlKind::narrowSwitchRight || controlKind == ControlKind::twoLedSwitch
        || controlKind == ControlKind::threeStateSwitch;
}

void KelCont::mouseDown(const juce::MouseEvent& event)
{
    if (isPopupClick(event))
    {
        dragArmed = false;
        eventCode = ignoredClick;
        sendChangeMessage();
        return;
    }

    eventCode = 0;
    downX = event.x;
    downY = event.y;

    switch (kind)
    {
        case ControlKind::knob:
            dragArmed = true;
            // From the value shown: a byte stored beyond the range (a program from elsewhere)
            // shows clamped, and the knob must move with the first pixels of the drag.
            dragStart = shownValue();
            break;

        case ControlKind::pushSwitch:
            pressed = true;
            repaint();
            // The push switch stays shaded until mouseUp and then toggles like the other two-state
            // switches.
            [[fallthrough]];
        case ControlKind::narrowSwitchLeft:
        case ControlKind::narrowSwitchRight:
        case ControlKind::twoLedSwitch:
            // Toggles from the stored byte: 0 becomes 1, and 1 or any other value becomes 0.
            value = storedValue() == 0 ? 1 : 0;
            setValue(value, true);
            break;

        case ControlKind::threeStateSwitch:
        {
            const int stored = storedValue();
            // Cycles 0, 1, 2, 0; a stored value outside 0..2 makes the switch re-apply the last
            // value.
            if (stored >= 0 && stored <= 2)
                value = (stored + 1) % 3;
            setValue(value, true);
            break;
        }

        default:
            break;
    }
}

void KelCont::mouseDrag(const juce::MouseEvent& event)
{
    if (! dragArmed || kind != ControlKind::knob)
        return;

    const int dx = event.x - downX;
    const int dy = event.y - downY;
    // Moving right or up raises the value. For example, dragStart 64 with dx 9 and dy -3 gives 6 +
    // 2 + 64 = 72.
    const float raw = (float) dx / pixelsPerStep - (float) dy / pixelsPerStep + (float) dragStart;
    const int dragged = clampToRange(truncToInt(raw));
    // Stores and sends only when the drag reaches a new value, so at most one NRPN goes out per
    // 1.5 pixels.
    if (dragged != shownValue())
    {
        value = dragged;
        setValue(value, true);
    }
}

void KelCont::mouseUp(const juce::MouseEvent& event)
{
    // For switches the release only clears the shading; the toggle already happened on the press.
    if (isSwitchKind(kind))
    {
        pressed = false;
        repaint();
        return;
    }
    // A popup release leaves the drag state as the popup press left it.
    if (isPopupClick(event))
        return;
    dragArmed = false;
    pressed = false;
}

void KelCont::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    int step = 0;
    if (wheel.deltaY > 0.0f)
        step = 1;
    else if (wheel.deltaY < 0.0f)
        step = -1;
    if (step == 0)
        return;

    // At either end of the range the clamped value equals the shown one, and setValue with notify
    // still reports and sends it.
    value = clampToRange(shownValue() + step);
    setValue(value, true);
}

void KelCont::drawLed(juce::Graphics& g, int designX, int cellX, int cellY) const
{
    if (! ledImage.isValid())
        return;
    // The LED is 7.5 design pixels scaled by zoom: zoom 2 gives a 15-pixel LED drawn at y 7.
    const int size = truncToInt(7.5 * (double) zoom);
    const int y = truncToInt(3.5 * (double) zoom);
    g.drawImage(ledImage, scaled((float) designX), y, size, size, cellX, cellY, ledCell, ledCell);
}

void KelCont::paint(juce::Graphics& g)
{
    if (kind == ControlKind::knob)
    {
        // The frame and text come from the last showClamped, not from the byte at paint time; a
        // byte changed elsewhere appears only after showValue or a new edit.
        processor.engine.artwork.drawKnob(g, knobWidth, frame, bodyKind, zoom);
        g.setFont(juce::Font("Calibri", 11.0f * zoom, juce::Font::plain));
        g.setColour(juce::Colour(0xffcccccc));
        g.drawText(valueText, juce::Rectangle<int>(0, scaled(46.0f), scaled((float) knobWidth), scaled(18.0f)),
                   juce::Justification::centred, false);
        return;
    }
    if (! isSwitchKind(kind))
        return;

    // The full 52-pixel cap, or its left or right 26-pixel half for the narrow switches, is
    // stretched over the whole control.
    int capX = 0, capWidth = 52;
    if (kind == ControlKind::narrowSwitchLeft)
        capWidth = 26;
    else if (kind == ControlKind::narrowSwitchRight)
        capX = 26, capWidth = 26;
    if (capImage.isValid())
        g.drawImage(capImage, 0, 0, getWidth(), getHeight(), capX, 0, capWidth, 70);

    if (pressed)
    {
        g.setColour(juce::Colour(0x22000000));
        g.fillRect(getLocalBounds());
    }

    const int stored = storedValue();
    switch (kind)
    {
        case ControlKind::narrowSwitchLeft:
        case ControlKind::pushSwitch:
            // The push switch's LED sits at design x 10 and the narrow switch's at x 3; a stored
            // value other than 0 or 1 draws no LED.
            if (stored == 0 || stored == 1)
                drawLed(g, kind == ControlKind::pushSwitch ? 10 : 3, stored == 1 ? onColumn : offColumn, redRow);
            break;

        case ControlKind::narrowSwitchRight:
            if (stored == 0 || stored == 1)
                drawLed(g, 3, stored == 1 ? onColumn : offColumn, amberRow);
            break;

        case ControlKind::twoLedSwitch:
            // Exactly one of the two LEDs is lit: amber for 1, and red for any other value.
            drawLed(g, 3, stored == 1 ? offColumn : onColumn, redRow);
            drawLed(g, 15, stored == 1 ? onColumn : offColumn, amberRow);
            break;

        case ControlKind::threeStateSwitch:
            // 0 lights neither LED, 1 lights red and 2 lights amber; any other value draws no
            // LEDs.
            if (stored >= 0 && stored <= 2)
            {
                drawLed(g, 3, stored == 1 ? onColumn : offColumn, redRow);
                drawLed(g, 15, stored == 2 ? onColumn : offColumn, amberRow);
            }
            break;

        default:
            break;
    }
}
