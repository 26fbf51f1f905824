#pragma once

#include <vector>

// Thins out a queue kept oldest first: asks `wanted` about each item from the newest to the oldest
// (so it can keep the newest of a kind and decline the older ones) and removes the declined items;
// the kept ones keep their order. Works in place, without allocating.
template <typename Item, typename Wanted>
void retainFromNewest(std::vector<Item>& items, Wanted&& wanted)
{
    auto kept = items.size();
    for (auto i = items.size(); i-- > 0;)
        if (wanted(items[i]))
            items[--kept] = items[i];
    items.erase(items.begin(), items.begin() + (std::ptrdiff_t) kept);
}
