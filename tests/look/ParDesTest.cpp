/*
 * Checks the menu description, which keeps two parallel lists of ids and texts filled by
 * addMenuItem or addSubMenu. It also checks the juce::PopupMenu that buildMenu makes from those
 * lists, read back entry by entry through MenuItemIterator. An id above zero becomes an item, and
 * any other id becomes a separator unless a sub-menu is stored at that index. The texts list
 * decides how many entries there are. The last group of tests checks the single shared popup-menu
 * look and its colours.
 */
#include "look/ParDes.h"
#include "look/PopupMenuLook.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One top-level menu entry flattened for comparison. Separators keep juce's item id, which the
// tests expect to be 0, and their text is blanked.
struct Entry
{
    bool separator;
    int id;
    juce::String text;
    bool enabled, ticked;

    bool operator==(const Entry& other) const
    {
        return separator == other.separator && id == other.id && text == other.text && enabled == other.enabled
               && ticked == other.ticked;
    }
};

// Used by gtest in failure messages; prints kind, id and text only.
std::ostream& operator<<(std::ostream& out, const Entry& e)
{
    return out << (e.separator ? "separator" : "item") << " " << e.id << " \"" << e.text << "\"";
}

// Plain items are expected enabled and unticked, the state buildMenu gives every item in these
// tests.
Entry item(int id, const char* text)
{
    return { false, id, text, true, false };
}

const Entry separator { true, 0, {}, true, false };

// Iterates only the top level; sub-menu items are read separately in the sub-menu test.
std::vector<Entry> entriesOf(const ParDes& description)
{
    std::vector<Entry> entries;
    const auto menu = description.buildMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& i = it.getItem();
        // Separator text is dropped, so whatever text was passed with a separator id does not
        // count.
        entries.push_back({ i.isSeparator, i.itemID, i.isSeparator ? juce::String() : i.text, i.isEnabled, i.isTicked });
    }
    return entries;
}
} // namespace

TEST(ParDes, AddMenuItemAppendsToBothLists)
{
    ParDes menu;
    // Both lists grow in step, even for a separator id and an empty text.
    menu.addMenuItem(11, "Load Single Preset File");
    menu.addMenuItem(-1, "");

    EXPECT_EQ(menu.ids, juce::Array<int>({ 11, -1 }));
    EXPECT_EQ(menu.texts, juce::StringArray({ "Load Single Preset File", "" }));
}

TEST(ParDes, IdsAboveZeroAreItemsAndTheOthersSeparators)
{
    ParDes menu;
    menu.addMenuItem(5, "first");
    menu.addMenuItem(-1, "");
    menu.addMenuItem(7, "second");

    EXPECT_EQ(entriesOf(menu), (std::vector<Entry> { item(5, "first"), separator, item(7, "second") }));
}

TEST(ParDes, LeadingAndRepeatedSeparatorsAreKept)
{
    ParDes menu;
    menu.addMenuItem(0, "not shown");
    menu.addMenuItem(14, "Load Program Group from File");
    menu.addMenuItem(-1, "");
    menu.addMenuItem(-5, "");
    menu.addMenuItem(100, "Load From User 1");

    // Id 0 becomes a separator even at the very start. The ids -1 and -5 stay as two separators in
    // a row instead of merging.
    EXPECT_EQ(entriesOf(menu), (std::vector<Entry> { separator, item(14, "Load Program Group from File"), separator,
                                                     separator, item(100, "Load From User 1") }));
}

TEST(ParDes, TextsDecideTheLengthOfTheMenu)
{
    ParDes moreTexts;
    // The lists are set directly so their lengths can differ, which addMenuItem never allows.
    moreTexts.texts = { "a", "b", "c" };
    moreTexts.ids = { 1, 2 };
    // A text without an id gives a separator, while ids without texts are ignored.
    EXPECT_EQ(entriesOf(moreTexts), (std::vector<Entry> { item(1, "a"), item(2, "b"), separator }));

    ParDes moreIds;
    moreIds.texts = { "a" };
    moreIds.ids = { 1, 2, 3 };
    EXPECT_EQ(entriesOf(moreIds), (std::vector<Entry> { item(1, "a") }));
}

TEST(ParDes, BuildingTheMenuLeavesTheListsAlone)
{
    ParDes menu;
    menu.addMenuItem(3, "x");
    menu.addMenuItem(-1, "");
    (void) menu.buildMenu();
    (void) menu.buildMenu();

    // Two builds leave both lists exactly as they were.
    EXPECT_EQ(menu.ids, juce::Array<int>({ 3, -1 }));
    EXPECT_EQ(menu.texts.size(), 2);
}

TEST(PopupMenuLook, EveryCallReturnsTheOneLookWithTheMenuColours)
{
    // Each call returns the same object, so the pointer from the first call is the one compared
    // below.
    auto* look = makePopupMenuLook();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(makePopupMenuLook(), look);

    EXPECT_EQ(look->findColour(juce::PopupMenu::backgroundColourId), juce::Colour(0xff000000));
    EXPECT_EQ(look->findColour(juce::PopupMenu::textColourId), juce::Colour(0xffffffff));
    EXPECT_EQ(look->findColour(juce::PopupMenu::headerTextColourId), juce::Colour(0xffffffff));
    EXPECT_EQ(look->findColour(juce::PopupMenu::highlightedBackgroundColourId), juce::Colour(0xff808080));
    EXPECT_EQ(look->findColour(juce::PopupMenu::highlightedTextColourId), juce::Colour(0xffffffff));
    // Colours it does not set stay the framework's.
    EXPECT_EQ(look->findColour(juce::TextButton::buttonColourId),
              juce::LookAndFeel_V2().findColour(juce::TextButton::buttonColourId));
}

TEST(ParDes, ASubMenuEntryCarriesItsOwnItemsAndIdsAndIsNoSeparator)
{
    // The sub-menu is handed over by unique_ptr, so the outer menu holds it after the move.
    auto sub = std::make_unique<ParDes>();
    sub->addMenuItem(1, "User Group 1");
    sub->addMenuItem(10, "Factory Group 5");

    ParDes menu;
    menu.addMenuItem(600, "Receive All Groups");
    menu.addSubMenu("Receive Program Group ", std::move(sub));
    menu.addMenuItem(-1, "");

    // A sub-menu entry takes id 0 in the ids list, the value that would otherwise mean a
    // separator.
    EXPECT_EQ(menu.ids, juce::Array<int>({ 600, 0, -1 }));
    // subMenuAt returns null for any index that holds a plain item or a separator.
    EXPECT_EQ(menu.subMenuAt(0), nullptr);
    ASSERT_NE(menu.subMenuAt(1), nullptr);
    EXPECT_EQ(menu.subMenuAt(1)->ids, juce::Array<int>({ 1, 10 }));
    EXPECT_EQ(menu.subMenuAt(2), nullptr);

    const auto built = menu.buildMenu();
    std::vector<juce::String> titles;
    std::vector<bool> hasSub, separators;
    std::vector<int> subIds;
    // Reads the top level and, for the one sub-menu, its own items. A separator's text comes back
    // empty.
    for (juce::PopupMenu::MenuItemIterator it(built); it.next();)
    {
        const auto& i = it.getItem();
        titles.push_back(i.text);
        hasSub.push_back(i.subMenu != nullptr);
        separators.push_back(i.isSeparator);
        if (i.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator s(*i.subMenu); s.next();)
                subIds.push_back(s.getItem().itemID);
    }
    EXPECT_EQ(titles, (std::vector<juce::String> { "Receive All Groups", "Receive Program Group ", "" }));
    EXPECT_EQ(hasSub, (std::vector<bool> { false, true, false }));
    EXPECT_EQ(separators, (std::vector<bool> { false, false, true }));
    EXPECT_EQ(subIds, (std::vector<int> { 1, 10 }));
}
