// Shared main of every test program: a private settings folder for the process, JUCE's GUI
// subsystems initialised (components paint into Images without a display), then GoogleTest.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// XDG_CONFIG_HOME decides where JUCE's user application-data folder is, and so where the settings
// folder lives: every process gets a fresh one and removes it when it ends.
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
