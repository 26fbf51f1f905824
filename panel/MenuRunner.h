#pragma once

#include "look/ParDes.h"

#include <functional>

// How the settings windows show their popup menus. In the plug-in a menu runs asynchronously
// (ParDes::showMenu) and its chosen id (0: dismissed) arrives later through onChosen; a test puts
// a runner of its own in place to see the menu and to answer it at once, later or never.
// target: the component the menu is attached to, or nullptr for a menu at the mouse position.
using MenuRunner = std::function<void(const ParDes& menu, juce::Component* target, std::function<void(int chosenId)> onChosen)>;

inline MenuRunner asyncMenuRunner()
{
    return [](const ParDes& menu, juce::Component* target, std::function<void(int)> onChosen) {
        menu.showMenu(target, std::move(onChosen));
    };
}
