#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

// A popup-menu description: item ids and texts in menu order, shown as a popup menu in the shared
// popup look. An id of 0 or less stands for a separator. The object is never shown itself.
//
// Plug-ins have no modal loops, so the menu runs asynchronously: showMenu returns at once and the
// callback gets the chosen id later (0 when the menu was dismissed). The caller dispatches from a
// plain function that the callback calls; the menu itself is a copy, so the description may be
// destroyed as soon as showMenu has returned.
class ParDes : public juce::Component
{
public:
    ParDes();
    ~ParDes() override;

    // Appends an item; callers pass -1 and an empty text for a separator.
    void addMenuItem(int id, const juce::String& text);
    // Appends a submenu entry (id 0 in ids, its title in texts); its items report their own ids.
    void addSubMenu(const juce::String& title, std::unique_ptr<ParDes> subMenu);
    // The submenu of entry `index`, or nullptr when that entry is no submenu.
    const ParDes* subMenuAt(int index) const;

    // The menu as it will be shown: one entry per text; a submenu entry opens its submenu; any
    // other entry whose id is above 0 is an enabled, unticked item with that id and text, any
    // other entry (also a text without an id) is a separator. It carries the shared popup look.
    juce::PopupMenu buildMenu() const;

    // Shows the menu attached to target (at the mouse when target is null) and calls onChosen
    // with the chosen id, or 0 when the user dismissed it or the target went away first.
    void showMenu(juce::Component* target, std::function<void(int chosenId)> onChosen) const;

    juce::StringArray texts;
    juce::Array<int> ids;

private:
    std::map<int, std::unique_ptr<ParDes>> subMenus; // by entry index

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParDes)
};
