#pragma once

#include <juce_core/juce_core.h>

// Counts how often this program lists one folder: every opendir of the program goes through the
// counter (it replaces the C library's, so it lives in a test program of its own).
namespace FolderListings
{
// From now on counts the listings of the folder (and forgets those of any other).
void watch(const juce::File& folder);
// The listings of the watched folder since watch.
int count();
} // namespace FolderListings
