#pragma once

#include <string>

// What a VST3 module's own factory says about its audio-module class, read straight through the
// VST3 interfaces (no JUCE in between), so the raw class identifier can be checked.
struct Vst3FactoryProbe
{
    bool loaded = false;
    std::string error;
    std::string audioClassName;
    std::string audioClassIdTail; // the last eight bytes of the class identifier, as characters
    std::string audioClassSubCategories;
    std::string audioClassVendor;
    std::string audioClassVersion;
    unsigned audioClassFlags = 0;
};

Vst3FactoryProbe probeVst3Factory(const std::string& bundlePath);
