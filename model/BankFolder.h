#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An empty holder component. It carries no data: the compiled-in program constants can be read
// without one.
class BankFolder : public juce::Component
{
public:
    BankFolder();
    ~BankFolder() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankFolder)
};
