#pragma once

#include "controls/pages/MsgCont.h"
#include "controls/pages/msgListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The main editor's message box (MsgCont) as the editor uses it: a notice with OK, or a question
// with NO and YES whose YES runs an action. The box covers the whole editor in front of every
// other panel, takes the keys while it is open and stays centred when the editor is resized. One
// box at a time: a new one replaces the open one, and a question replaced, or left open when the
// editor goes, counts as answered NO. Message thread only.
class EditorMessageBox : private msgListener, private juce::ComponentListener
{
public:
    explicit EditorMessageBox(juce::Component& editor);
    ~EditorMessageBox() override;

    void show(const juce::String& text);
    void ask(const juce::String& question, std::function<void()> onYes);

    // The open box, or nullptr.
    MsgCont* box() const noexcept { return current.get(); }

    EditorMessageBox(const EditorMessageBox&) = delete;
    EditorMessageBox& operator=(const EditorMessageBox&) = delete;

private:
    void open();
    void messageClosed(int messageId, int buttonId) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;

    juce::Component& editor;
    std::unique_ptr<MsgCont> current;
    juce::String text;
    bool isQuestion = false;
    std::function<void()> onYes;
};
