#include "support/FuzzProcess.h"

#include "support/PrivateConfigFolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// The folder first, so that JUCE goes before it.
struct FuzzProcess
{
    PrivateConfigFolder folder { "varnex-fuzz" };
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

void prepareFuzzProcess()
{
    static FuzzProcess process;
}
