// Shared main of every test program: a private settings folder for the process, JUCE's GUI
// subsystems initialised (components paint into Images without a display), then GoogleTest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// The settings folder lives under $XDG_CONFIG_HOME when that is set (see settingsFolder()), so every
// test process gets a fresh one and removes it when it ends; no test touches the real settings.
class PrivateConfigFolder
{
public:
    PrivateConfigFolder()
    {
        char pattern[] = "/tmp/varnex-test-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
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

private:
    juce::String path;
};
} // namespace

int main(int argc, char** argv)
{
    PrivateConfigFolder configFolder;
    ::testing::InitGoogleMock(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
