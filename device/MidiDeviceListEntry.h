#pragma once

#include "device/MidiDeviceAccess.h"

// One device of a port list, with the input or output opened on it. Releasing the last reference
// frees the entry and closes what it holds.
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry(const juce::MidiDeviceInfo& deviceInfo);
    ~MidiDeviceListEntry() override;

    juce::MidiDeviceInfo info;
    std::unique_ptr<MidiInputPort> openInput;
    std::unique_ptr<MidiOutputPort> openOutput;

private:
    JUCE_DECLARE_NON_COPYABLE(MidiDeviceListEntry)
};
