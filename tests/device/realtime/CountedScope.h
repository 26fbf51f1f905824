#pragma once

#include <atomic>

// This program replaces the C allocator (which operator new and JUCE's containers both use) with
// one that counts the calls made on a thread while that thread has counting switched on.

// Allocations counted so far, on every thread together.
extern std::atomic<long> allocationCount;

// Counts the constructing thread's allocations for as long as it lives.
class CountedScope
{
public:
    CountedScope();
    ~CountedScope();
};
