#include "editor/EditorMessageBox.h"

#include "controls/pages/deleteAfterClick.h"

EditorMessageBox::EditorMessageBox(juce::Component& editorToCover)
    : editor(editorToCover)
{
    editor.addComponentListener(this);
}

EditorMessageBox::~EditorMessageBox()
{
    editor.removeComponentListener(this);
    onYes = nullptr;
    current.reset();
}

void EditorMessageBox::show(const juce::String& message)
{
    text = message;
    isQuestion = false;
    onYes = nullptr;
    open();
}

void EditorMessageBox::ask(const juce::String& question, std::function<void()> action)
{
    text = question;
    isQuestion = true;
    onYes = std::move(action);
    open();
}

void EditorMessageBox::open()
{
    // A box still open may be the one whose click is being delivered.
    deleteAfterClick(std::move(current));

    current = std::make_unique<MsgCont>(text, editor.getWidth(), editor.getHeight());
    auto& box = *current;

    // Two lines of text: a file's name with the reason does not fit on one.
    box.textLabel->setBounds(box.boxX + 10, box.boxY + 8, box.boxWidth - 20, 50);
    if (isQuestion)
    {
        box.okButton->label = "YES";
        box.cancelButton->label = "NO";
        box.cancelButton->setVisible(true);
    }

    box.addListener(this);
    editor.addAndMakeVisible(box);
    box.setAlwaysOnTop(true);
    box.toFront(false);
}

void EditorMessageBox::messageClosed(int, int buttonId)
{
    auto action = std::move(onYes);
    onYes = nullptr;
    deleteAfterClick(std::move(current));

    if (isQuestion && buttonId == MsgCont::okId && action)
        action();
}

void EditorMessageBox::componentMovedOrResized(juce::Component&, bool, bool wasResized)
{
    // Built again for the new size, with the same text and buttons.
    if (wasResized && current != nullptr)
        open();
}
