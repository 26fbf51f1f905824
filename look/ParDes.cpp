/*
 * Builds a popup menu from parallel lists of texts and ids, plus submenus stored by the index of
 * their entry, and shows it asynchronously in the shared popup look. buildMenu turns each entry
 * into a submenu, an item or a separator, recursing into submenus.
 */
#include "look/ParDes.h"

#include "look/PopupMenuLook.h"

ParDes::ParDes() = default;

ParDes::~ParDes() = default;

void ParDes::addMenuItem(int id, const juce::String& text)
{
    ids.add(id);
    texts.add(text);
}

void ParDes::addSubMenu(const juce::String& title, std::unique_ptr<ParDes> subMenu)
{
    // The key is taken before addMenuItem appends the title, so it equals the index that title
    // will have in texts.
    subMenus[texts.size()] = std::move(subMenu);
    addMenuItem(0, title);
}

const ParDes* ParDes::subMenuAt(int index) const
{
    const auto found = subMenus.find(index);
    return found != subMenus.end() ? found->second.get() : nullptr;
}

juce::PopupMenu ParDes::buildMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < texts.size(); ++i)
    {
        // ids is public and may be shorter than texts; an entry without an id counts as 0 and
        // becomes a separator.
        const int id = i < ids.size() ? ids.getUnchecked(i) : 0;
        // Checked before the id, so a submenu's entry (id 0) opens its submenu instead of becoming
        // a separator.
        if (const auto* sub = subMenuAt(i))
        {
            menu.addSubMenu(texts[i], sub->buildMenu(), true);
        }
        else if (id > 0)
        {
            menu.addItem(id, texts[i], true, false);
        }
        else
        {
            // Added as an item rather than with addSeparator, which drops a separator that
            // leads the menu or follows another one.
            juce::PopupMenu::Item separator;
            separator.isSeparator = true;
            menu.addItem(std::move(separator));
        }
    }
    menu.setLookAndFeel(makePopupMenuLook());
    return menu;
}

void ParDes::showMenu(juce::Component* target, std::function<void(int chosenId)> onChosen) const
{
    auto options = juce::PopupMenu::Options();
    if (target != nullptr)
        options = options.withTargetComponent(target);

    // The wrapper lets callers pass an empty function; the chosen id is then dropped.
    buildMenu().showMenuAsync(options, [onChosen = std::move(onChosen)](int chosenId) {
        if (onChosen)
            onChosen(chosenId);
    });
}
