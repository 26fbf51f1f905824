#pragma once

#include "controls/widgets/KelWidget.h"

class VarnexAudioProcessor;

// The program finder: a dark layer over the main editor in which the user finds one of the 400
// programs of the ten groups by typing the first characters of its name with Option (Alt) held,
// moves through the matches with Up and Down, and selects one on the synthesizer with Right (the
// finder stays open) or Return (it closes). Escape, and a press on the layer outside the two
// fields, ask to close it. Asking to close is a change message; the main editor then deletes it.
//
// Shift with a letter goes to the computer-key player while the computer keys are switched on.
class ContainerClass : public KelWidget, public juce::ChangeBroadcaster
{
public:
    explicit ContainerClass(VarnexAudioProcessor* processor);
    ~ContainerClass() override;

    // The character a key types, with Shift or without; 0 for a key that types none.
    static juce::juce_wchar characterOf(const juce::KeyPress& key, bool shift);

    // The name and the number (its last three digits) of an entry.
    static juce::String namePart(const juce::String& entry);
    static juce::String numberPart(const juce::String& entry);

    // typedText := text; the matches are the entries that begin with it, ignoring case.
    void filterByName(const juce::String& text);
    // Moves the highlight by step within the matches.
    void moveSelection(int step);
    // Selects the highlighted program on the synthesizer.
    void selectHighlighted();

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void resized() override;

    VarnexAudioProcessor* processor;
    int selectedIndex = 0;
    juce::String typedText;
    // One per program: its name followed by its index 0000..0399, sorted by character codes.
    juce::StringArray entries;
    // The entries that begin with the search text, in entry order.
    juce::StringArray matches;
    juce::uint32 backgroundColour = 0xcc000000;
    juce::TextEditor numberField { "keynum" };
    juce::TextEditor nameField { "search" };

private:
    void buildEntries();
    void configureField(juce::TextEditor& field);
    // The band of the matches and their categories, after a search or a move.
    void repaintMatches();
    juce::String categoryOfEntry(const juce::String& entry) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ContainerClass)
};
