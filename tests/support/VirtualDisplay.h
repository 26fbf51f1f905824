#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Tests that need real X11 windows and events run in a child of their own test program, started
// under xvfb-run with only that test selected; the tests around them stay without a display. The
// parent checks the child's output.
namespace VirtualDisplay
{
// Whether this process is such a child (the variable is set in its environment).
bool isChild(const char* childVariable);

// Runs this program again under xvfb-run with one screen of the given size, the variable set and
// only the tests the filter selects; returns what it printed, with its exit code on a last line.
// A test calls it only after checking, with isInstalled, that xvfb-run is there.
juce::String runSelf(const char* childVariable, const juce::String& testFilter, int screenWidth, int screenHeight);

// What a child printed, checked: its one test passed, it ended with exit code 0 (a sanitizer's
// report ends it with another) and no JUCE assertion was reported. The output is the failure
// message, so the child's own failures show in the parent's log.
::testing::AssertionResult childPassed(const juce::String& output);

// In the parent: checks that the display tools are installed, runs the current test alone in a
// child on a virtual display of the given size, and checks that it passed without an X error;
// returns true. In the child it returns false, and the test goes on with the windows and events.
bool ranCurrentTestInChild(const char* childVariable, int screenWidth, int screenHeight);

// Runs a program to its end (at most 10 s) and returns its output.
juce::String run(const juce::StringArray& arguments);

// Whether a program is on the PATH.
bool isInstalled(const juce::String& program);
} // namespace VirtualDisplay
