/*
 * Checks the texts that name the command and option keys and the shortcut built from them: Cmd,
 * Option and "Cmd+ F" on macOS, and Ctrl, Alt and "Ctrl+ F" elsewhere. The platform is chosen
 * either explicitly or by the one the build targets.
 */
#include "controls/keyboard/ModifierKeyNames.h"

#include <gtest/gtest.h>

TEST(ModifierKeyNames, EachPlatformNamesItsOwnKeys)
{
    using P = ModifierKeyNames::Platform;
    struct Case
    {
        P platform;
        const char *command, *option, *shortcut;
    };
    for (const auto& c : { Case { P::macOS, "Cmd", "Option", "Cmd+ F" }, Case { P::other, "Ctrl", "Alt", "Ctrl+ F" } })
    {
        EXPECT_EQ(ModifierKeyNames::command(c.platform), c.command);
        EXPECT_EQ(ModifierKeyNames::option(c.platform), c.option);
        EXPECT_EQ(ModifierKeyNames::shortcut('F', c.platform), c.shortcut);
    }
}

// JUCE_MAC decides at compile time which expectations apply, so each build checks only the
// platform it targets.
TEST(ModifierKeyNames, TheTextsFollowThePlatformTheEditorRunsOn)
{
#if JUCE_MAC
    EXPECT_EQ(ModifierKeyNames::thisPlatform(), ModifierKeyNames::Platform::macOS);
    EXPECT_EQ(ModifierKeyNames::shortcut('T'), "Cmd+ T");
#else
    EXPECT_EQ(ModifierKeyNames::thisPlatform(), ModifierKeyNames::Platform::other);
    EXPECT_EQ(ModifierKeyNames::shortcut('T'), "Ctrl+ T");
    EXPECT_EQ(ModifierKeyNames::option(), "Alt");
#endif
}
