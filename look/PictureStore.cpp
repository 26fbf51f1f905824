#include "look/PictureStore.h"

#include <juce_events/juce_events.h>

namespace
{
// The process's store lives until JUCE shuts down, which happens once the last instance of the
// plug-in has gone; its pictures are then freed like any other memory.
class SharedPictureStore : public PictureStore, private juce::DeletedAtShutdown
{
public:
    SharedPictureStore() = default;
    ~SharedPictureStore() override { clearSingletonInstance(); }

    JUCE_DECLARE_SINGLETON(SharedPictureStore, false)
};

JUCE_IMPLEMENT_SINGLETON(SharedPictureStore)
} // namespace

PictureStore::PictureStore() = default;
PictureStore::~PictureStore() = default;

juce::Image PictureStore::picture(const void* data, int size)
{
    // Decoding under the lock: a second thread asking for the same picture waits for it rather
    // than decoding it again.
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = pictures.find(data);
    if (found != pictures.end())
        return found->second;

    auto image = data != nullptr && size > 0 ? juce::ImageFileFormat::loadFrom(data, (size_t) size) : juce::Image();
    ++decoded;
    pictures.emplace(data, image);
    return image;
}

PictureStore& PictureStore::shared()
{
    return *SharedPictureStore::getInstance();
}

juce::Image PictureStore::get(const void* data, int size)
{
    return shared().picture(data, size);
}
