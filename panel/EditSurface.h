#pragma once

#include "controls/widgets/KelWidget.h"
#include "look/ZoomScale.h"
#include "panel/KelCont.h"
#include "panel/SevenSeg.h"

class Envel;
class VarnexAudioProcessor;

// The synthesizer's front panel, 1764 x 330 at zoom 1: a picture of the section frames,
// captions, labels, dial numerals, wave symbols and programmer caps, drawn once per zoom into a
// cached image, with one KelCont for every program byte that has a place on the panel (57 in
// all, in byte order: 0..54, then 87 and 89) and the location display on top.
//
// Two surfaces may exist at once (the main panel and the bank page's miniature); both act on the
// one current program. Values from outside reach the panel through setParameterValue, which shows
// them without storing, reporting or sending anything; a dragged envelope graph reaches the
// program through applyEnvelope. The surface keeps the engine's two envelope graphs in step with
// the eight envelope knobs. Message thread only.
class EditSurface : public KelWidget, public juce::ChangeListener, public ZoomScale
{
public:
    // The panel's size at zoom 1.
    static constexpr int panelWidth = 1764;
    static constexpr int panelHeight = 330;
    static constexpr int numControls = 57;

    // Builds the controls and the location display; the size is 400 x 400 until the owner
    // places the surface (the picture is drawn at the first layout).
    EditSurface(VarnexAudioProcessor& processor, float zoom);
    ~EditSurface() override;

    // Shows a program byte's value that came from outside (host automation, the synthesizer, a
    // program load): the control shows the value clamped to the byte's range with its text, and
    // the stored byte stays as it came. For the envelope bytes 43..50 the matching graph takes
    // the value as it is. Nothing is stored, reported or sent.
    void setParameterValue(int byte, int value);

    // A drag step of an envelope graph (event code 1) becomes the four bytes of its envelope
    // (filter: 43, 45, 47, 49; amplifier: 44, 46, 48, 50), each stored, reported and sent.
    void applyEnvelope(const Envel& display);

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint(juce::Graphics& g) override;

    VarnexAudioProcessor& processor;
    SevenSeg locationDisplay;
    // Where the shading over the panel ends (the owners set a lighter one).
    juce::Colour shadeColour { 0xbb030403 };
    // The cached panel picture, trunc(1764 zoom) x trunc(330 zoom) once laid out.
    juce::Image artwork;
    juce::OwnedArray<KelCont> controls;
    // 52 x 70 button caps of the programmer section.
    juce::Image darkCap, redCap, lightCap;

private:
    // Redraws the cached picture at the current zoom.
    void renderArtwork();
    // The envelope graph and value that an envelope byte 43..50 drives.
    static float* envelopeField(Envel& display, int byte);
    Envel* envelopeForByte(int byte) const;
    void showOnEnvelope(int byte, float value);

    // The zoom the cached picture was drawn at (0: not yet drawn).
    float artworkZoom = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditSurface)
};
