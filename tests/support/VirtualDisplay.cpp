/*
 * Runs one test again in a child copy of the test program under xvfb-run, so it gets an X display
 * while the parent stays headless. ranCurrentTestInChild chooses the role from the environment
 * variable, checks the tools and builds a gtest filter for the current test. runSelf then runs the
 * child and appends its exit-code line, which childPassed reads back together with the output.
 */
#include "VirtualDisplay.h"

#include <cstdlib>

namespace VirtualDisplay
{
bool isChild(const char* childVariable)
{
    return std::getenv(childVariable) != nullptr;
}

juce::String runSelf(const char* childVariable, const juce::String& testFilter, int screenWidth, int screenHeight)
{
    const auto self = juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName();
    const auto screen = "-screen 0 " + juce::String(screenWidth) + "x" + juce::String(screenHeight) + "x24";
    juce::ChildProcess process;
    // env sets the variable in front of xvfb-run. -a lets xvfb-run pick a free server number, and
    // -s passes the screen size and 24-bit depth to the server.
    if (! process.start(juce::StringArray { "env", juce::String(childVariable) + "=1", "xvfb-run", "-a", "-s", screen,
                                            self, "--gtest_filter=" + testFilter }))
        return "could not start xvfb-run";
    const auto output = process.readAllProcessOutput();
    // A child still running 60 s after its output ends is reported in place of an exit code.
    if (! process.waitForProcessToFinish(60000))
        return output + "\n[child did not end]\n";
    return output + "\n[child exit code " + juce::String(process.getExitCode()) + "]\n";
}

::testing::AssertionResult childPassed(const juce::String& output)
{
    if (output.contains("[  PASSED  ] 1 test") && output.contains("[child exit code 0]")
        && ! output.contains("JUCE Assertion failure"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output;
}

bool ranCurrentTestInChild(const char* childVariable, int screenWidth, int screenHeight)
{
    if (isChild(childVariable))
        return false;
    for (const auto* tool : { "xvfb-run", "xdotool", "xwininfo" })
        if (! isInstalled(tool))
        {
            ADD_FAILURE() << tool << " is missing (./setup.sh test installs it)";
            // Returns true after the failure, so the caller skips its body just as it does after a
            // child run.
            return true;
        }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto output = runSelf(childVariable, juce::String(test->test_suite_name()) + "." + test->name(),
                                screenWidth, screenHeight);
    EXPECT_TRUE(childPassed(output));
    EXPECT_FALSE(output.contains("X error")) << output;
    return true;
}

juce::String run(const juce::StringArray& arguments)
{
    juce::ChildProcess process;
    if (! process.start(arguments))
        return "could not start " + arguments[0];
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(10000);
    return output;
}

bool isInstalled(const juce::String& program)
{
    // command -v prints the program's path only when it is found, so empty output means it is not
    // installed.
    return run({ "sh", "-c", "command -v " + program }).trim().isNotEmpty();
}
} // namespace VirtualDisplay
