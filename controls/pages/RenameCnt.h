#pragma once

#include "controls/widgets/KelBut.h"
#include "controls/widgets/KelWidget.h"

// A plain dark container that owns its children and deletes them, the last added first. The
// "Write to" dialog's rename panel is one: a 16-character name field with OK and Cancel.
class RenameCnt : public KelWidget
{
public:
    static constexpr int okId = 1111;
    static constexpr int cancelId = 1113;
    static constexpr int maxNameLength = 16;

    RenameCnt();
    ~RenameCnt() override;

    // Makes this the rename panel: OK at (130, 26, 50, 18), Cancel at (0, 26, 50, 18) and the
    // one-line name field at (0, 0, 180, 24) holding name, which takes at most 16 characters
    // and selects its whole text when it gains the focus (Escape and Return are not its own: they
    // go on to the components around it); the panel goes to (dx + 72, dy + 10, 180, 50), (dx, dy)
    // being the position of the display it renames from.
    void buildRenamePanel(const juce::String& name, int dx, int dy);

    void paint(juce::Graphics& g) override;
    void resized() override;

    KelBut* okButton = nullptr;
    KelBut* cancelButton = nullptr;
    juce::TextEditor* nameEditor = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RenameCnt)
};
