#pragma once

#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

// The pictures compiled into the plug-in (ArtworkData), each decoded at its first use and from then
// on handed out as the same juce::Image, so every instance and every editor of the process shares
// one decoded copy. Nothing is decoded before someone asks: a processor that never opens an editor
// pays for no picture.
//
// Any thread may ask, several at once: two instances may be created, or opened, on different host
// threads. A picture that two threads ask for together is decoded once; different pictures are
// decoded side by side. The store keeps no timer and needs nothing of the message thread; the
// shared store is freed when JUCE shuts down, on whatever thread that happens (unlike
// juce::ImageCache, whose purge timer must then be stopped on the message thread).
//
// The pictures are shared, so they are only read: code that wants to draw into one takes a copy
// (juce::Image::createCopy) and draws into that.
class PictureStore
{
public:
    PictureStore();
    ~PictureStore();

    // The picture in the image file of `size` bytes at `data`, which must stay where it is for the
    // store's life (compiled-in data does): the address is the key. Data that is no picture gives a
    // null image, also on later calls.
    juce::Image picture(const void* data, int size);

    // How many pictures this store has decoded (tests and benchmarks).
    int decodedCount() const noexcept { return decoded.load(); }

    // The process's store.
    static PictureStore& shared();
    // shared().picture(data, size).
    static juce::Image get(const void* data, int size);

private:
    struct Entry
    {
        std::once_flag decoded;
        juce::Image image;
    };
    Entry& entryFor(const void* data);

    std::mutex lock;
    std::map<const void*, std::unique_ptr<Entry>> entries; // guarded by lock; never removed
    std::atomic<int> decoded { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PictureStore)
};
