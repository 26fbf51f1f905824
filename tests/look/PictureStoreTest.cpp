#include "look/PictureStore.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
bool samePixels(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}
} // namespace

TEST(PictureStore, DecodesAPictureAtItsFirstUseOnlyAndHandsOutThatImage)
{
    PictureStore store;
    EXPECT_EQ(store.decodedCount(), 0);

    const auto first = store.picture(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
    const auto again = store.picture(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(again.getPixelData(), first.getPixelData());
    EXPECT_EQ(store.decodedCount(), 1);
    // What the widgets drew before: the picture as the image file decodes.
    EXPECT_TRUE(samePixels(first, juce::ImageFileFormat::loadFrom(ArtworkData::knob_body_0_png,
                                                                  (size_t) ArtworkData::knob_body_0_pngSize)));

    const auto other = store.picture(ArtworkData::white_key_up_png, ArtworkData::white_key_up_pngSize);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(0, 0, 25, 152));
    EXPECT_FALSE(other.hasAlphaChannel());
    EXPECT_EQ(store.decodedCount(), 2);
}

TEST(PictureStore, DataThatIsNoPictureGivesANullImageAndIsNotDecodedAgain)
{
    PictureStore store;
    static const char garbage[] = "nothing that any image format reads";
    EXPECT_TRUE(store.picture(garbage, (int) sizeof(garbage)).isNull());
    EXPECT_TRUE(store.picture(garbage, (int) sizeof(garbage)).isNull());
    EXPECT_TRUE(store.picture(nullptr, 0).isNull());
    EXPECT_EQ(store.decodedCount(), 2);
}

TEST(PictureStore, ThreadsAskingAtOnceShareOneDecodedCopy)
{
    // Two plug-in instances may be created or opened on different host threads.
    PictureStore store;
    constexpr int numThreads = 8;
    std::vector<juce::Image> strips(numThreads), keys(numThreads);
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < numThreads)
                std::this_thread::yield();
            // Half of them ask in the other order.
            if (t % 2 == 0)
                strips[(size_t) t] = store.picture(ArtworkData::knob_indicator_strip_png,
                                                   ArtworkData::knob_indicator_strip_pngSize);
            keys[(size_t) t] = store.picture(ArtworkData::black_key_up_png, ArtworkData::black_key_up_pngSize);
            if (t % 2 != 0)
                strips[(size_t) t] = store.picture(ArtworkData::knob_indicator_strip_png,
                                                   ArtworkData::knob_indicator_strip_pngSize);
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(store.decodedCount(), 2);
    ASSERT_EQ(strips[0].getBounds(), juce::Rectangle<int>(0, 0, 3655, 55));
    ASSERT_EQ(keys[0].getBounds(), juce::Rectangle<int>(0, 0, 16, 100));
    for (int t = 1; t < numThreads; ++t)
    {
        EXPECT_EQ(strips[(size_t) t].getPixelData(), strips[0].getPixelData()) << t;
        EXPECT_EQ(keys[(size_t) t].getPixelData(), keys[0].getPixelData()) << t;
    }
}

TEST(PictureStore, TheProcessHasOneSharedStore)
{
    EXPECT_EQ(&PictureStore::shared(), &PictureStore::shared());
    const auto a = PictureStore::get(ArtworkData::led_strip_png, ArtworkData::led_strip_pngSize);
    const int decoded = PictureStore::shared().decodedCount();
    const auto b = PictureStore::get(ArtworkData::led_strip_png, ArtworkData::led_strip_pngSize);
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(b.getPixelData(), a.getPixelData());
    EXPECT_EQ(PictureStore::shared().decodedCount(), decoded);
}
