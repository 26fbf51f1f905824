/*
 * Stops an entry's open input before the entry's ports are destroyed with it.
 */
#include "device/MidiDeviceListEntry.h"

MidiDeviceListEntry::MidiDeviceListEntry(const juce::MidiDeviceInfo& deviceInfo) : info(deviceInfo) {}

MidiDeviceListEntry::~MidiDeviceListEntry()
{
    if (openInput != nullptr)
        openInput->stop();
}
