#pragma once

#include "device/KeyDownQuery.h"

#include <set>

// A keyboard for tests: the keys the test holds down, by key code.
class FakeKeyDownQuery : public KeyDownQuery
{
public:
    bool isKeyDown(int keyCode) const override { return down.count(keyCode) > 0; }

    void press(int keyCode) { down.insert(keyCode); }
    void release(int keyCode) { down.erase(keyCode); }
    void releaseAll() { down.clear(); }

    std::set<int> down;
};
