#include "support/FuzzProcess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace
{
struct FuzzProcess
{
    FuzzProcess()
    {
        char pattern[] = "/tmp/varnex-fuzz-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
        {
            folder = made;
            ::setenv("XDG_CONFIG_HOME", made, 1);
        }
        juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    ~FuzzProcess()
    {
        juce.reset();
        if (folder.isNotEmpty())
            juce::File(folder).deleteRecursively();
    }

    juce::String folder;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};
} // namespace

void prepareFuzzProcess()
{
    static FuzzProcess process;
}
