#include "device/SettingsFiles.h"

#include "device/AtomicFileReplacement.h"
#include "device/WellFormedUtf8.h"

#include <cstdlib>
#include <cstring>

namespace
{
juce::File userApplicationDataFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE looks only at ~/.config/user-dirs.dirs; the XDG convention is the environment variable,
    // when it holds an absolute path. Its bytes are taken only when they are UTF-8 (JUCE's own
    // reader of the environment would make a string of any), and only a path from the root:
    // JUCE would take one starting with "~" for a home folder.
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"))
    {
        const auto length = std::strlen(configHome);
        if (configHome[0] == '/' && isWellFormedUtf8(configHome, length))
            return juce::File(juce::String::fromUTF8(configHome, (int) length));
    }
   #endif
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
}
} // namespace

juce::File settingsFolder()
{
    return userApplicationDataFolder().getChildFile("VarnexSettings");
}

juce::File settingsFilePath() { return settingsFolder().getChildFile("v5erarav.dat"); }
juce::File banksFilePath() { return settingsFolder().getChildFile("De5_data.dat"); }
juce::File portsFilePath() { return settingsFolder().getChildFile("vuzadoz5plports.dat"); }

juce::MemoryBlock readFileIfExists(const juce::File& file)
{
    juce::MemoryBlock content;
    if (file.existsAsFile())
        file.loadFileAsData(content);
    return content;
}

int removeSettingsLeftovers()
{
    return AtomicFileReplacement::removeLeftovers({ settingsFilePath(), banksFilePath(), portsFilePath() });
}

bool writeBlockToFile(const juce::MemoryBlock& block, const juce::File& file)
{
    AtomicFileReplacement replacement(file);
    return replacement.write(block.getData(), block.getSize()) && replacement.commit();
}

int detectHostFromPath(const juce::String& hostApplicationPath)
{
    const auto fileName = juce::File(hostApplicationPath).getFileName();

    if (hostApplicationPath.contains("Live 6.")) return 1;
    if (hostApplicationPath.contains("Live 7.")) return 2;
    if (hostApplicationPath.contains("Live 8.")) return 3;
    if (fileName.contains("Live")) return 4;
    if (fileName.contains("Adobe Premiere")) return 5;
    if (fileName.containsIgnoreCase("Logic")) return 6;
    if (fileName.contains("Pro Tools")) return 9;
    if (fileName.contains("Cubase 4")) return 14;
    if (fileName.contains("Cubase 5")) return 15;
    if (fileName.contains("Cubase 6")) return 18;
    if (fileName.contains("Cubase 7")) return 19;
    if (fileName.contains("Cubase")) return 17;
    if (hostApplicationPath.contains("Wavelab 7")) return 22;
    if (fileName.contains("Wavelab")) return 23;
    if (fileName.contains("WaveBurner")) return 27;
    if (fileName.containsIgnoreCase("Digital Performer")) return 28;
    if (fileName.contains("reaper")) return 11;
    if (hostApplicationPath.contains("Studio One")) return 29;
    return 0;
}

int detectHost()
{
    static const int code =
        detectHostFromPath(juce::File::getSpecialLocation(juce::File::hostApplicationPath).getFullPathName());
    return code;
}
