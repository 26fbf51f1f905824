/*
 * Paints the panel's fixed artwork from constant tables laid out in zoom-1 units, which a Scaler
 * multiplies by the zoom. paintFrontPanel runs five drawing passes in a fixed order, and the first
 * one fills the whole ground. Anything drawn before that fill is covered, and every later pass
 * draws on top of it. Within the artwork pass, frames come before caption gaps and gaps before
 * captions, so each gap cuts its frame line and each caption stays visible. Each cap and switch is
 * drawn as shadow, then image, then outline.
 */
#include "panel/paintFrontPanel.h"

#include "look/ZoomScale.h"

#include <iterator>

namespace
{
// Used both for the panel fill and for the caption gaps, so a gap reads as a break in the frame
// line.
const juce::Colour ground { 0xff202124 };
const juce::Colour frameColour { 0xffbbbbbb };
const juce::Colour legendGrey { 0xffbbbbbb };
const juce::Colour lineColour { 0xffe6e2e2 };
const juce::Colour symbolColour { 0xffe0e0e0 };
const juce::Colour shadowColour { 0xff000000 };

// The panel's lettering face; the embedded-font look resolves it to the bundled bold sans face.
const char* const letteringFace = "Arial Black";

// A rectangle in zoom-1 units; it is scaled only when drawn.
struct Box
{
    int x, y, w, h;
};

// A label box. Its height is not stored because every label is drawn 16 units high.
struct Text
{
    const char* text;
    int x, y, w;
    juce::Justification justification;
};

// Legend text in the same 16-high box; grey picks legendGrey, otherwise it is drawn white.
struct Legend
{
    const char* text;
    int x, y, w;
    bool grey;
};

// Rounded section frames and the gaps cut into their top edges behind the captions (in the
// order of the captions below).
const Box sectionFrames[] = {
    { 20, 31, 316, 88 },   { 20, 127, 316, 88 },  { 20, 223, 316, 88 },   { 368, 31, 327, 88 },  { 368, 127, 508, 88 },
    { 727, 31, 251, 88 },  { 1010, 31, 358, 184 }, { 1400, 127, 333, 88 }, { 548, 223, 819, 88 },
};

// Entry i is the gap behind caption i. Each gap is only a minimum, because drawing widens it to
// fit its caption.
const Box captionGaps[] = {
    { 149, 24, 58, 10 },  { 160, 122, 35, 10 },  { 148, 216, 61, 10 },  { 494, 24, 74, 10 }, { 586, 122, 71, 10 },
    { 832, 24, 42, 10 },  { 1168, 24, 41, 10 },  { 1539, 122, 54, 10 }, { 918, 216, 75, 10 },
};

// A caption and the box it is centred in.
struct Caption
{
    const char* text;
    Box box;
};

const Caption sectionCaptions[] = {
    { "POLY MODE", { 21, 22, 313, 16 } },     { "L F O", { 21, 118, 313, 16 } },
    { "WHEEL MOD", { 21, 214, 313, 16 } },    { "OSCILLATOR A", { 368, 22, 326, 16 } },
    { "OSCILLATOR B", { 368, 118, 506, 16 } }, { "MIXER", { 727, 22, 249, 16 } },
    { "FILTER", { 1010, 22, 356, 16 } },      { "AMPLIFIER", { 1400, 118, 331, 16 } },
    { "PROGRAMMER", { 548, 214, 816, 16 } },
};
// Caption i stands in gap i.
static_assert(std::size(sectionCaptions) == std::size(captionGaps));

// Labels over and under the controls; every box is 16 high.
const Text labels[] = {
    { "FREQ A", 199, 38, 34, juce::Justification::centred },
    { "PW A", 248, 38, 34, juce::Justification::centred },
    { "FILTER", 297, 38, 34, juce::Justification::centred },
    { "FLT", 1654, 41, 34, juce::Justification::centredRight },
    { "LFO", 1696, 41, 34, juce::Justification::centredLeft },
    { "FLT", 1571, 41, 34, juce::Justification::centredRight },
    { "LFO", 1611, 41, 34, juce::Justification::centredLeft },
    { "FILT ENV", 83, 91, 41, juce::Justification::centredLeft },
    { "OSC A", 167, 91, 41, juce::Justification::centredLeft },
    { "SOURCE AMOUNT", 70, 101, 67, juce::Justification::centred },
    { "FREQUENCY", 379, 101, 59, juce::Justification::centred },
    { "FREQUENCY", 378, 197, 59, juce::Justification::centred },
    { "SHAPE", 483, 91, 41, juce::Justification::centred },
    { "PULSE WIDTH", 571, 101, 59, juce::Justification::centred },
    { "SYNC", 653, 91, 41, juce::Justification::centred },
    { "OSC A", 739, 101, 59, juce::Justification::centred },
    { "OSC B", 823, 101, 59, juce::Justification::centred },
    { "NOISE", 907, 101, 59, juce::Justification::centred },
    { "REV", 1012, 91, 41, juce::Justification::centred },
    { "HALF", 1307, 41, 34, juce::Justification::centredRight },
    { "FULL", 1347, 41, 34, juce::Justification::centredLeft },
    { "1/2", 995, 41, 34, juce::Justification::centredRight },
    { "3", 1039, 41, 34, juce::Justification::centredLeft },
    { "KEYBOARD", 1324, 91, 41, juce::Justification::centred },
    { "FREQUENCY", 115, 197, 59, juce::Justification::centred },
    { "INITIAL AMOUNT", 26, 197, 69, juce::Justification::centred },
    { "SHAPE", 244, 187, 41, juce::Justification::centred },
    { "FINE", 463, 197, 59, juce::Justification::centred },
    { "SHAPE", 592, 187, 41, juce::Justification::centred },
    { "PULSE WIDTH", 703, 197, 59, juce::Justification::centred },
    { "LO FREQ", 784, 187, 41, juce::Justification::centred },
    { "KEYBOARD", 830, 187, 41, juce::Justification::centred },
    { "VINTAGE", 913, 197, 59, juce::Justification::centred },
    { "CUTOFF", 1074, 101, 59, juce::Justification::centred },
    { "ATTACH", 1033, 197, 59, juce::Justification::centred },
    { "DECAY", 1117, 197, 59, juce::Justification::centred },
    { "RESONANCE", 1159, 101, 59, juce::Justification::centred },
    { "SUSTAIN", 1201, 197, 59, juce::Justification::centred },
    { "RELEASE", 1285, 197, 59, juce::Justification::centred },
    { "ENVELOPE AMOUNT", 1234, 101, 79, juce::Justification::centred },
    { "ATTACH", 1411, 197, 59, juce::Justification::centred },
    { "DECAY", 1495, 197, 59, juce::Justification::centred },
    { "SUSTAIN", 1579, 197, 59, juce::Justification::centred },
    { "RELEASE", 1663, 197, 59, juce::Justification::centred },
    { "VELOCITY", 1587, 91, 41, juce::Justification::centred },
    { "AFTERTOUCH", 1661, 91, 63, juce::Justification::centred },
    { "SOURCE MIX", 25, 293, 69, juce::Justification::centred },
    { "LFO", 24, 283, 41, juce::Justification::centredLeft },
    { "NOISE", 83, 283, 41, juce::Justification::centredLeft },
    { "DESTINATION", 189, 283, 55, juce::Justification::centred },
    { "FREQ A", 103, 230, 34, juce::Justification::centred },
    { "FREQ B", 151, 230, 34, juce::Justification::centred },
    { "PW B", 248, 230, 34, juce::Justification::centred },
    { "FILTER", 295, 230, 34, juce::Justification::centred },
    { "PW A", 200, 230, 34, juce::Justification::centred },
    { "GLIDE RATE", 380, 293, 57, juce::Justification::centred },
    { "UNISON", 460, 283, 57, juce::Justification::centred },
    { "PRESET", 540, 283, 57, juce::Justification::centred },
    { "RECORD", 613, 283, 57, juce::Justification::centred },
    { "FACTORY", 684, 283, 57, juce::Justification::centred },
    { "GROUP", 730, 283, 57, juce::Justification::centred },
    { "BANK", 776, 283, 57, juce::Justification::centred },
    { "SELECT", 730, 293, 57, juce::Justification::centred },
    { "SELECT", 776, 293, 57, juce::Justification::centred },
    { "PROGRAM SELECT", 1070, 293, 79, juce::Justification::centred },
    { "GLOBALS", 1323, 283, 43, juce::Justification::centred },
    { "RELEASE", 1419, 283, 43, juce::Justification::centred },
    { "VOLUME", 1545, 293, 43, juce::Justification::centred },
    { "1", 939, 283, 20, juce::Justification::centred },
    { "2", 985, 283, 20, juce::Justification::centred },
    { "3", 1032, 283, 20, juce::Justification::centred },
    { "4", 1077, 283, 20, juce::Justification::centred },
    { "5", 1124, 283, 20, juce::Justification::centred },
    { "6", 1170, 283, 20, juce::Justification::centred },
    { "7", 1217, 283, 20, juce::Justification::centred },
    { "8", 1263, 283, 20, juce::Justification::centred },
    { "GROUP|BANK|PRGM", 829, 283, 95, juce::Justification::centred },
};

// The global functions printed under the program buttons (the buttons' second meaning).
const Legend legends[] = {
    { "MIDI Out", 1205, 222, 43, true },       { "Local Cntr", 1250, 222, 43, true },
    { "MIDI SysEx", 1159, 222, 43, true },     { "MIDI Control", 1112, 222, 43, true },
    { "Param Rec", 1066, 222, 43, false },     { "Param Xmit", 1020, 222, 43, false },
    { "MIDI Channel", 973, 222, 43, false },   { "Transpose", 928, 222, 43, false },
    { "Prg Dump", 1206, 232, 43, false },      { "AT Responce", 1158, 232, 43, false },
    { "Vel Responce", 1111, 232, 43, false },  { "Alt Tuning", 1065, 232, 43, false },
    { "Pedal Mode", 1019, 232, 43, false },    { "Sustain/Release", 967, 232, 54, false },
    { "Pot Mode", 927, 232, 43, false },       { "Dec/ -", 738, 232, 43, false },
    { "Inc/ +", 782, 232, 43, false },
};

// Printed lines: outlines one unit thick, so each shows as a line.
const Box lines[] = {
    { 218, 195, 30, 1 },  { 122, 291, 67, 1 },  { 244, 291, 67, 1 },  { 281, 195, 30, 1 }, { 31, 108, 34, 1 },
    { 140, 108, 34, 1 },  { 478, 99, 10, 1 },   { 521, 99, 8, 1 },    { 566, 195, 29, 1 }, { 630, 195, 29, 1 },
    { 931, 235, 358, 1 }, { 950, 300, 118, 1 }, { 1151, 300, 118, 1 }, { 351, 31, 1, 282 },
};

// Wave-shape symbols over the shape switches: sawtooth, triangle and pulse.
const std::vector<juce::Point<float>> waveSymbols[] = {
    { { 213, 144 }, { 221, 135 }, { 221, 144 } },
    { { 257, 144 }, { 265, 135 }, { 272, 144 } },
    { { 305, 144 }, { 308, 144 }, { 308, 135 }, { 317, 135 }, { 317, 144 }, { 320, 144 } },
    { { 561, 144 }, { 569, 135 }, { 569, 144 } },
    { { 605, 144 }, { 613, 135 }, { 620, 144 } },
    { { 653, 144 }, { 656, 144 }, { 656, 135 }, { 665, 135 }, { 665, 144 }, { 668, 144 } },
    { { 477, 48 }, { 485, 39 }, { 485, 48 } },
    { { 521, 48 }, { 524, 48 }, { 524, 39 }, { 533, 39 }, { 533, 48 }, { 536, 48 } },
};

// The dial: where "0" to "10" sit round a knob cell's origin, and the origins of the 25 cells
// (every knob but VINTAGE and VOLUME).
const juce::Point<int> numeralOffsets[11] = { { 40, 90 }, { 29, 79 }, { 25, 64 }, { 29, 49 }, { 40, 37 }, { 55, 34 },
                                              { 71, 38 }, { 81, 49 }, { 85, 64 }, { 81, 79 }, { 70, 90 } };

// Each origin is added to every numeralOffsets entry. Example: the cell at (84, 0) puts "5"
// (offset 55, 34) in the 11 x 16 box at (139, 34).
const juce::Point<int> dialCells[] = {
    { 0, 0 },     { 84, 0 },    { 348, 0 },   { 540, 0 },   { 708, 0 },   { 792, 0 },   { 876, 0 },
    { 1044, 0 },  { 1128, 0 },  { 1212, 0 },  { 0, 96 },    { 84, 96 },   { 348, 96 },  { 432, 96 },
    { 672, 96 },  { 1002, 96 }, { 1086, 96 }, { 1170, 96 }, { 1254, 96 }, { 1380, 96 }, { 1464, 96 },
    { 1548, 96 }, { 1632, 96 }, { 0, 192 },   { 348, 192 },
};

// The four settings round the VINTAGE knob.
const Text vintageNumerals[] = {
    { "1", 952, 186, 11, juce::Justification::centred },
    { "2", 960, 141, 11, juce::Justification::centred },
    { "3", 914, 141, 11, juce::Justification::centred },
    { "4", 922, 186, 11, juce::Justification::centred },
};

// Selects which of the three cap images a programmer button gets.
enum class CapColour { dark, red, light };

// Only x varies between caps. The y, size and frame come from the constants below.
struct ProgrammerCap
{
    int x;
    CapColour colour;
};

// PRESET, RECORD, FACTORY, GROUP SELECT, BANK SELECT, the program buttons 1 to 8 and GLOBALS.
const ProgrammerCap programmerCaps[] = {
    { 556, CapColour::dark },   { 628, CapColour::red },    { 700, CapColour::light },  { 746, CapColour::light },
    { 792, CapColour::light },  { 937, CapColour::light },  { 983, CapColour::light },  { 1029, CapColour::light },
    { 1075, CapColour::light }, { 1121, CapColour::light }, { 1167, CapColour::light }, { 1213, CapColour::light },
    { 1259, CapColour::light }, { 1329, CapColour::light },
};
// Top of every cap except GLOBALS.
constexpr int programmerCapY = 246;
// GLOBALS is recognised by its x alone, and its cap is drawn two units lower, at 248.
constexpr int globalsCapX = 1329, globalsCapY = 248;
// The outline starts one unit above the caps at 246, so it rings their top edge.
constexpr int programmerFrameY = 245;

// Converts zoom-1 coordinates. The call operator and area keep fractions, for strokes, fills and
// paths. pixels goes through ZoomScale::scaledBy to give integer boxes for text and images.
class Scaler
{
public:
    explicit Scaler(float z) : zoom(z) {}

    // At zoom 1.5, a coordinate of 10 becomes 15.
    float operator()(float v) const noexcept { return v * zoom; }

    juce::Rectangle<float> area(float x, float y, float w, float h) const noexcept
    {
        return { x * zoom, y * zoom, w * zoom, h * zoom };
    }

    // Integer boxes are used where the drawing call takes whole pixels: drawFittedText and
    // drawImage.
    juce::Rectangle<int> pixels(int x, int y, int w, int h) const noexcept
    {
        return { ZoomScale::scaledBy((float) x, zoom), ZoomScale::scaledBy((float) y, zoom),
                 ZoomScale::scaledBy((float) w, zoom), ZoomScale::scaledBy((float) h, zoom) };
    }

    const float zoom;
};

// The panel face at a height already scaled by the caller; bold or plain.
juce::Font lettering(float height, bool bold)
{
    return juce::Font(letteringFace, height, bold ? juce::Font::bold : juce::Font::plain);
}

// The bundled face is wider than the lettering the panel was laid out for, so a text that does
// not fit its box is narrowed a little rather than cut short; only a text that would need more
// than that gets an ellipsis.
constexpr float narrowestLettering = 0.75f;

// Draws on a single line. The text is first squeezed horizontally down to narrowestLettering of
// its width, and only text that still does not fit is cut with an ellipsis.
void drawLettering(juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                   juce::Justification justification)
{
    g.drawFittedText(text, box, justification, 1, narrowestLettering);
}

// Draws everything printed flat on the panel: ground, frames, gaps, captions, labels, legends and
// lines, in that order.
void drawSectionArtwork(juce::Graphics& g, const Scaler& at)
{
    // Must come first, because it covers the whole clip area.
    g.fillAll(ground);

    g.setColour(frameColour);
    // Corner radius 10 and line width 2 are scaled with the zoom like the positions.
    for (const auto& f : sectionFrames)
        g.drawRoundedRectangle(at.area((float) f.x, (float) f.y, (float) f.w, (float) f.h), at(10.0f), at(2.0f));

    // The gap behind a caption is widened, about its centre, to the caption's own width and a
    // little air: the bundled face is wider than the lettering the gaps were cut for, and the
    // frame line would otherwise run into the first and last letters.
    const auto captionFont = lettering(at(11.0f), true);
    g.setColour(ground);
    // The index i also selects the caption, which relies on the two arrays being the same length.
    for (size_t i = 0; i < std::size(captionGaps); ++i)
    {
        const auto& gap = captionGaps[i];
        auto area = at.area((float) gap.x, (float) gap.y, (float) gap.w, (float) gap.h);
        // Caption width plus 8 units of air, 4 on each side.
        const float needed = captionFont.getStringWidthFloat(sectionCaptions[i].text) + at(8.0f);
        // Gaps are only widened, never narrowed. For the 35-wide "L F O" gap at zoom 1, a caption
        // measuring 40 needs 48, so the gap grows by 6.5 on each side around its centre.
        if (needed > area.getWidth())
            area = area.withSizeKeepingCentre(needed, area.getHeight());
        // Filled with the ground colour, erasing that stretch of the frame line drawn just before.
        g.fillRect(area);
    }

    // Captions are drawn after the gaps, because a later gap fill would erase them.
    g.setColour(juce::Colours::white);
    g.setFont(captionFont);
    for (const auto& c : sectionCaptions)
        drawLettering(g, c.text, at.pixels(c.box.x, c.box.y, c.box.w, c.box.h), juce::Justification::centred);

    // Labels use 9-unit bold lettering, one size below the 11-unit captions.
    g.setFont(lettering(at(9.0f), true));
    for (const auto& l : labels)
        drawLettering(g, l.text, at.pixels(l.x, l.y, l.w, 16), l.justification);

    // Legends use the smallest lettering, plain rather than bold.
    g.setFont(lettering(at(8.0f), false));
    for (const auto& l : legends)
    {
        g.setColour(l.grey ? legendGrey : juce::Colours::white);
        // Neighbouring legend boxes meet, so each is fitted two units inside its box: a legend
        // narrowed to its full box would run into the next one.
        drawLettering(g, l.text, at.pixels(l.x, l.y, l.w, 16).reduced(juce::roundToInt(at(2.0f)), 0),
                      juce::Justification::centred);
    }

    // The stroke thickness scales with the zoom, so a one-unit line stays one unit thick at every
    // size.
    g.setColour(lineColour);
    for (const auto& l : lines)
        g.drawRect(at.area((float) l.x, (float) l.y, (float) l.w, (float) l.h), at(1.0f));
}

// Strokes each wave symbol as an open polyline in symbolColour.
void drawWaveSymbols(juce::Graphics& g, const Scaler& at)
{
    g.setColour(symbolColour);
    // The stroke keeps its width at every zoom, so the symbols stay crisp when the panel is small.
    const juce::PathStrokeType stroke(1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (const auto& points : waveSymbols)
    {
        juce::Path symbol;
        // The first point starts the path and each later point adds a segment. The path is never
        // closed, so the butt caps end the sawtooth and pulse shapes square.
        symbol.startNewSubPath(at(points.front().x), at(points.front().y));
        for (size_t i = 1; i < points.size(); ++i)
            symbol.lineTo(at(points[i].x), at(points[i].y));
        // Only the coordinates are scaled; the stroke width is not.
        g.strokePath(symbol, stroke);
    }
}

// Draws 0 to 10 round each of the 25 dial cells, 275 numerals in all, then the four VINTAGE
// settings.
void drawDialNumerals(juce::Graphics& g, const Scaler& at)
{
    g.setColour(juce::Colours::white);
    g.setFont(lettering(at(11.0f), true));
    for (const auto& cell : dialCells)
        for (int n = 0; n <= 10; ++n)
        {
            const auto offset = numeralOffsets[n];
            // Each numeral is centred in an 11 x 16 box placed at the cell origin plus the
            // numeral's offset.
            drawLettering(g, juce::String(n), at.pixels(cell.x + offset.x, cell.y + offset.y, 11, 16),
                          juce::Justification::centred);
        }

    // The VINTAGE numerals use a slightly smaller 10-unit face than the dial numerals.
    g.setFont(lettering(at(10.0f), true));
    for (const auto& v : vintageNumerals)
        drawLettering(g, v.text, at.pixels(v.x, v.y, v.w, 16), v.justification);
}

// A button sits in a black outline with a drop shadow below and right of it: the shadow goes
// under the button, the outline over its edge.
void drawShadowBars(juce::Graphics& g, const Scaler& at, juce::Rectangle<float> below, juce::Rectangle<float> right)
{
    g.setColour(shadowColour);
    g.fillRoundedRectangle(at.area(below.getX(), below.getY(), below.getWidth(), below.getHeight()), at(4.0f));
    g.fillRoundedRectangle(at.area(right.getX(), right.getY(), right.getWidth(), right.getHeight()), at(4.0f));
}

// An unfilled black rectangle with a line width of 1.4, scaled with the zoom.
void drawOutline(juce::Graphics& g, const Scaler& at, juce::Rectangle<float> outline)
{
    g.setColour(shadowColour);
    g.drawRect(at.area(outline.getX(), outline.getY(), outline.getWidth(), outline.getHeight()), at(1.4f));
}

// Draws each programmer cap in three layers: shadow under the cap, cap image, then outline over
// the cap's edge.
void drawProgrammerCaps(juce::Graphics& g, const Scaler& at, const juce::Image& darkCap, const juce::Image& redCap,
                        const juce::Image& lightCap)
{
    for (const auto& cap : programmerCaps)
    {
        const float x = (float) cap.x;
        // Both bars end at y 284. The right bar spans x+23 to x+29, so the shadow shows 3 units
        // right of the 26-wide cap. It also shows below the cap, whose bottom sits at 281 or 282.
        drawShadowBars(g, at, { x + 1.0f, 278.0f, 28.0f, 6.0f }, { x + 23.0f, 247.0f, 6.0f, 37.0f });

        // Anything that is neither dark nor red takes the light cap.
        const auto& image = cap.colour == CapColour::dark ? darkCap : cap.colour == CapColour::red ? redCap : lightCap;
        const int y = cap.x == globalsCapX ? globalsCapY : programmerCapY;
        // The red RECORD cap is one unit taller than the others.
        const int height = cap.colour == CapColour::red ? 36 : 35;
        const auto destination = at.pixels(cap.x, y, 26, height);
        // drawImage uses the context's opacity, so it is set to 1 to draw the cap fully opaque.
        g.setOpacity(1.0f);
        // The whole source image is scaled into the destination box. A 52 x 70 picture lands 26 x
        // 35 at zoom 1, which is half its size.
        g.drawImage(image, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(), 0,
                    0, image.getWidth(), image.getHeight());

        // Spans x-1 to x+27 and 245 to 282, one unit round a 26 x 35 cap. Drawing it after the
        // image puts it over the cap's edge.
        drawOutline(g, at, { x - 1.0f, (float) programmerFrameY, 28.0f, 37.0f });
    }
}

// Gives every listed switch the same shadow and outline as a cap, relative to its top-left corner.
// An empty list draws nothing.
void drawSwitchFrames(juce::Graphics& g, const Scaler& at, const std::vector<juce::Point<int>>& switchPositions)
{
    for (const auto p : switchPositions)
    {
        const float x = (float) p.x, y = (float) p.y;
        // For a switch at (100, 50): the bottom bar is (101, 82, 28, 6), the right bar (123, 51,
        // 6, 37) and the outline (99, 49, 28, 37).
        drawShadowBars(g, at, { x + 1.0f, y + 32.0f, 28.0f, 6.0f }, { x + 23.0f, y + 1.0f, 6.0f, 37.0f });
        drawOutline(g, at, { x - 1.0f, y - 1.0f, 28.0f, 37.0f });
    }
}
} // namespace

// The order of the passes matters. The artwork pass fills the ground, so it must run first. The
// caps and switch frames come last, so their shadows and outlines sit above the printed artwork.
void paintFrontPanel(juce::Graphics& g, float zoom, const juce::Image& darkCap, const juce::Image& redCap,
                     const juce::Image& lightCap, const std::vector<juce::Point<int>>& switchPositions)
{
    // One Scaler is shared by every pass, so all of them use the same zoom.
    const Scaler at(zoom);
    drawSectionArtwork(g, at);
    drawWaveSymbols(g, at);
    drawDialNumerals(g, at);
    drawProgrammerCaps(g, at, darkCap, redCap, lightCap);
    drawSwitchFrames(g, at, switchPositions);
}
