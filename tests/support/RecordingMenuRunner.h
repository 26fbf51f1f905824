#pragma once

// Needs the panel library: include it only from test programs that link varnex_panel or above.
#include "panel/MenuRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// One entry of a menu: its id (0 or less: a separator) and its text.
struct MenuItem
{
    int id;
    juce::String text;
    bool operator==(const MenuItem& other) const { return id == other.id && text == other.text; }
};

inline std::ostream& operator<<(std::ostream& out, const MenuItem& item)
{
    return out << item.id << " \"" << item.text << "\"";
}

// A menu as it would have been shown: its entries, where, and how to answer it.
struct ShownMenu
{
    std::vector<int> ids;
    std::vector<juce::String> texts;
    // Per entry: the submenu's items as "id text", empty for a plain entry.
    std::vector<std::vector<juce::String>> subMenus;
    // The component the menu is attached to; nullptr for a menu at the mouse.
    juce::Component* target = nullptr;
    // The menu's callback: the chosen id, or 0 for a dismissed menu.
    std::function<void(int chosenId)> answer;

    // The entries as (id, text) pairs, in menu order.
    std::vector<MenuItem> items() const
    {
        std::vector<MenuItem> entries;
        for (size_t i = 0; i < ids.size() && i < texts.size(); ++i)
            entries.push_back({ ids[i], texts[i] });
        return entries;
    }
};

inline std::vector<int> idsOf(const ParDes& menu)
{
    return { menu.ids.begin(), menu.ids.end() };
}

inline std::vector<juce::String> textsOf(const ParDes& menu)
{
    return { menu.texts.begin(), menu.texts.end() };
}

// The entries of a menu description (no answer), for a menu that is shown or only built.
inline ShownMenu describe(const ParDes& menu, juce::Component* target = nullptr)
{
    ShownMenu shown;
    shown.ids = idsOf(menu);
    shown.texts = textsOf(menu);
    shown.target = target;
    for (int i = 0; i < menu.texts.size(); ++i)
    {
        std::vector<juce::String> items;
        if (const auto* sub = menu.subMenuAt(i))
            for (int k = 0; k < sub->texts.size(); ++k)
                items.push_back(juce::String(sub->ids[k]) + " " + sub->texts[k]);
        shown.subMenus.push_back(std::move(items));
    }
    return shown;
}

// Records the menus a component asks to show instead of showing them, oldest first; the test
// answers them itself, at once, later or never. Hand runner() to the component's menuRunner.
class RecordingMenuRunner
{
public:
    MenuRunner runner()
    {
        return [this](const ParDes& menu, juce::Component* target, std::function<void(int)> onChosen) {
            auto shown = describe(menu, target);
            shown.answer = std::move(onChosen);
            menus.push_back(std::move(shown));
        };
    }

    bool empty() const { return menus.empty(); }
    size_t size() const { return menus.size(); }
    void clear() { menus.clear(); }
    ShownMenu& operator[](size_t index) { return menus.at(index); }
    const ShownMenu& operator[](size_t index) const { return menus.at(index); }
    ShownMenu& back() { return menus.at(menus.size() - 1); }
    const ShownMenu& back() const { return menus.at(menus.size() - 1); }

    // Answers the latest menu with the chosen id (0: dismissed), as the user would; a menu takes
    // one answer only, so a second call without a new menu fails the test.
    void answerLast(int chosenId)
    {
        ASSERT_FALSE(menus.empty()) << "no menu was shown";
        ASSERT_TRUE(menus.back().answer != nullptr) << "the last menu was answered already";
        auto answer = std::move(menus.back().answer);
        menus.back().answer = nullptr;
        answer(chosenId);
    }

private:
    std::vector<ShownMenu> menus;
};
