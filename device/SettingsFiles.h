#pragma once

#include <juce_core/juce_core.h>

// The files of the settings folder "VarnexSettings" under the user's application-data folder
// (on Linux $XDG_CONFIG_HOME when it holds a path from the root in UTF-8, else JUCE's choice,
// normally ~/.config), and the routines that read and replace them.

juce::File settingsFolder();
juce::File settingsFilePath();  // "v5erarav.dat", the settings record
juce::File banksFilePath();     // "De5_data.dat", the ten program groups
juce::File portsFilePath();     // "vuzadoz5plports.dat", the chosen port names

// The whole content of the file when it exists and is no folder, else an empty block. The
// temporaries that killed writes left beside it are not looked for here (see
// removeSettingsLeftovers).
juce::MemoryBlock readFileIfExists(const juce::File& file);

// Removes the temporaries that killed writes of the settings, bank-data and port files left in the
// settings folder (AtomicFileReplacement::removeLeftovers), listing the folder once. The engine
// has it run on the message thread after it is built, not while it is built: the folder may hold
// thousands of other files. Returns the number removed.
int removeSettingsLeftovers();

// Replaces the file's content by the block (an empty block leaves an empty file), creating the
// folder when it is missing, with AtomicFileReplacement: a failed or interrupted write leaves the
// previous file whole, a symbolic link is followed (the file it leads to is replaced), and a
// read-only file is not replaced. Returns false when the file could not be replaced; the caller
// tells the user where there is one to tell.
bool writeBlockToFile(const juce::MemoryBlock& block, const juce::File& file);

// The code of the host application (6 for Logic, whose latency the engine compensates),
// taken from the host's path once per process.
int detectHost();
int detectHostFromPath(const juce::String& hostApplicationPath);
