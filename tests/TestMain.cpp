// Shared main of every test program: a private settings folder for the process, JUCE's GUI
// subsystems initialised (components paint into Images without a display), then GoogleTest.

#include "support/PrivateConfigFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

int main(int argc, char** argv)
{
    PrivateConfigFolder configFolder("varnex-test");
    ::testing::InitGoogleMock(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
