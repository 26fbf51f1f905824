#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

// The settings folder lives under $XDG_CONFIG_HOME when that is set (see settingsFolder()), so a
// process that makes one of these first gets a fresh folder of its own, removed when the object
// goes: nothing it runs reads or replaces the user's settings.
class PrivateConfigFolder
{
public:
    // prefix: the start of the folder's name in /tmp, saying which kind of program made it.
    explicit PrivateConfigFolder(const char* prefix)
    {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        if (const char* made = ::mkdtemp(pattern.data()))
        {
            path = made;
            ::setenv("XDG_CONFIG_HOME", made, 1);
        }
    }

    ~PrivateConfigFolder()
    {
        if (path.isNotEmpty())
            juce::File(path).deleteRecursively();
    }

    PrivateConfigFolder(const PrivateConfigFolder&) = delete;
    PrivateConfigFolder& operator=(const PrivateConfigFolder&) = delete;

private:
    juce::String path;
};
