#pragma once

#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelGrid.h"
#include "controls/widgets/KelWidget.h"
#include "controls/widgets/SwitchLED.h"

#include <array>

class VarnexAudioProcessor;

// The program-bank page of the main editor: ten group buttons, the program list grid of the
// chosen group, 20 category buttons that filter the grid to one category across the five user
// groups, FILE, MIDI and PRESETS for the group menus, OK (the owner listens to it and closes the
// page) and the "Use Loaded Data" switch.
//
// The page applies a category filter itself. Every other press becomes a command code in
// commandCode followed by a change message, which the owner handles:
//   200 a group button (the grid's contentMode and contentValue already name that group; the
//       owner refreshes the grid), 201 PRESETS, 206 the switch, 890 FILE, 891 MIDI.
// Change messages coalesce: the owner reads the code as it is when its callback runs.
class BankComp : public KelWidget,
                 public juce::ChangeListener,
                 public kelbutListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int groupCount = 10;
    static constexpr int categoryButtonCount = 28;
    static constexpr int visibleCategoryButtons = 20;

    static constexpr int groupChosen = 200;
    static constexpr int presetsPressed = 201;
    static constexpr int useLoadedDataChanged = 206;
    static constexpr int filePressed = 890;
    static constexpr int midiPressed = 891;

    // The processor is not owned and may be null (an empty grid).
    explicit BankComp(VarnexAudioProcessor* processor);
    ~BankComp() override;

    // Lays the page out for a main editor of width x height at its window scale: the page at
    // (0, 24) is trunc(height - 24 - 20 x scale) high and the grid holds as many 46-pixel rows as
    // fit under its top at 50 with 10 pixels to spare; OK sits under the category block at the
    // grid's bottom. Brings the page to the front.
    void layoutBankPage(int width, int height, float scale);

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void buttonClicked(KelBut* button, int id) override;

    VarnexAudioProcessor* processor;
    KelBut* okButton = nullptr;
    // Button i shows group i: "GROUP U 1" .. "GROUP U 5", "GROUP F 1" .. "GROUP F 5".
    std::array<KelBut*, groupCount> groupButtons {};
    KelBut* fileButton = nullptr;
    KelBut* midiButton = nullptr;
    KelBut* presetsButton = nullptr;
    KelGrid* grid = nullptr;
    SwitchLED* useLoadedDataLed = nullptr;
    int commandCode = 0;
    // Button k filters on category k; 0 reads "-----"; 20 to 27 are never shown.
    std::array<KelBut*, categoryButtonCount> categoryButtons {};

private:
    void sendCommand(int code);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BankComp)
};
