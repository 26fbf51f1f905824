#include "look/ParDes.h"

#include "look/PopupMenuLook.h"

ParDes::ParDes() = default;

ParDes::~ParDes() = default;

void ParDes::addMenuItem(int id, const juce::String& text)
{
    ids.add(id);
    texts.add(text);
}

juce::PopupMenu ParDes::buildMenu() const
{
    juce::PopupMenu menu;
    for (int i = 0; i < texts.size(); ++i)
    {
        const int id = i < ids.size() ? ids.getUnchecked(i) : 0;
        if (id > 0)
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

    buildMenu().showMenuAsync(options, [onChosen = std::move(onChosen)](int chosenId) {
        if (onChosen)
            onChosen(chosenId);
    });
}
