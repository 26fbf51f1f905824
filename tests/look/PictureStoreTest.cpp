/*
 * Checks the picture cache. picture() decodes PNG bytes the first time a picture is asked for and
 * afterwards returns the same image, sharing its pixel data. decodedCount() tells how many decodes
 * took place, failed ones included. Results are compared with juce::ImageFileFormat::loadFrom for
 * every compiled-in artwork resource and for small PNG files of other colour types. Damaged or
 * non-image data must give a null image. Further tests run eight threads at once against one store
 * and check that repeated get() calls on the process-wide store decode nothing new.
 */
#include "look/PictureStore.h"

#include "support/SamePixels.h"

#include <ArtworkData.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// The same pixels, and the same mark of whether the file had alpha.
bool samePicture(const juce::Image& a, const juce::Image& b)
{
    // Null images compare only by pixels. Otherwise both must carry the same originalImageHadAlpha
    // mark, with -1 standing for a missing mark on either side.
    return samePixels(a, b)
           && (a.isNull()
               || a.getProperties()->getWithDefault("originalImageHadAlpha", -1)
                      == b.getProperties()->getWithDefault("originalImageHadAlpha", -1));
}

// juce's own decoder, used as the reference the store must match.
juce::Image loadedByJuce(const void* data, size_t size)
{
    return juce::ImageFileFormat::loadFrom(data, size);
}

// Small PNG files of the kinds the artwork does not use (5 x 4 pixels each).
struct PngFile
{
    const char* kind;
    // The byte length is given separately because the data holds zero bytes, so it cannot be
    // measured as a C string.
    int size;
    const char* data;
};
// Each label names the file's colour type and appears in failure messages.
const PngFile otherKinds[] = {
    { "palette with transparency", 121,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x08\x03\x00\x00\x00\x71\xed\x05\x72\x00\x00\x00\x0c\x50\x4c\x54\x45\xff\x00\x00\x00\xff\x00\x00"
      "\x00\xff\xc8\x64\x32\xad\x44\x7e\x3f\x00\x00\x00\x04\x74\x52\x4e\x53\xff\x80\x00\x40\xfa\x7f\x3a"
      "\x7b\x00\x00\x00\x18\x49\x44\x41\x54\x78\xda\x63\x60\x60\x64\x62\x66\x00\x13\x8c\x0c\x20\x82\x89"
      "\x01\x44\x30\x03\x00\x01\x62\x00\x1f\xac\x45\xc5\x29\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
      "\x82"
    },
    { "grey", 90,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x08\x00\x00\x00\x00\x63\x58\xaa\x9c\x00\x00\x00\x21\x49\x44\x41\x54\x78\xda\x63\x60\x30\x4a\x99"
      "\x76\x82\x81\xcb\x26\x6f\xc1\x25\x06\x11\xb7\x8a\x55\x77\x18\xe4\x02\x9a\xb6\x3c\x03\x00\x5e\x3c"
      "\x08\xfd\xd2\xd7\x19\xd0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"
    },
    { "grey with alpha", 102,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x08\x04\x00\x00\x00\xec\x3a\x3d\xcb\x00\x00\x00\x2d\x49\x44\x41\x54\x78\xda\x05\xc1\x41\x01\x00"
      "\x00\x08\x02\x31\x1e\x44\x20\x89\x99\x2e\x93\x49\x08\x61\x2c\x37\x29\x13\xb2\xb9\x48\x0c\xb0\x1c"
      "\x52\xa7\x74\x7b\x95\x3c\xc6\xeb\xf3\x03\x1c\x9b\x0d\xc1\x7e\x10\x1b\x41\x00\x00\x00\x00\x49\x45"
      "\x4e\x44\xae\x42\x60\x82"
    },
    { "16-bit colour with alpha", 174,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x10\x06\x00\x00\x00\x16\xa3\x29\x03\x00\x00\x00\x75\x49\x44\x41\x54\x78\xda\x25\xcc\xa1\x11\xc0"
      "\x20\x0c\x85\x61\x7c\x07\x60\x00\x0c\x2a\x57\xd9\x09\xd0\x2c\x90\x01\x70\x98\xde\x31\x42\x05\x82"
      "\x11\xf0\x5d\xa0\x32\xae\x6b\xe4\x98\xa4\x7d\x90\xdc\xe5\x37\xdf\xc5\x98\x39\xe7\xee\x3c\xda\xae"
      "\x10\xd1\x5b\x53\x41\xdf\xa3\x76\x74\xb4\xff\x90\x2e\x48\xba\x3d\x80\xa4\x36\x03\x92\x3a\x0f\x48"
      "\x4a\x3a\x21\xcb\x82\x2c\x36\x03\xb2\x90\x02\xb2\x84\x08\xc8\xc2\x32\x21\x9e\x03\xd6\xee\x3c\x60"
      "\xed\x21\x02\xd6\x9e\x0a\x20\x76\xb4\x0f\x35\x37\x3c\x29\x4f\xdf\xff\xb5\x00\x00\x00\x00\x49\x45"
      "\x4e\x44\xae\x42\x60\x82"
    },
    { "colour with a transparent colour", 123,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x08\x02\x00\x00\x00\xc9\x51\x62\x17\x00\x00\x00\x06\x74\x52\x4e\x53\x00\x3c\x00\x3c\x00\x64\x6d"
      "\xd9\xeb\xa3\x00\x00\x00\x30\x49\x44\x41\x54\x78\xda\x0d\xc7\x41\x01\x00\x30\x10\xc2\x30\x84\x55"
      "\x4e\x45\x20\x0c\x61\x27\x61\xcb\x2f\x49\x24\x36\x2e\x5e\x4c\x10\x2c\x0e\x8f\xff\x4a\x6d\x5d\xbd"
      "\xfe\x4f\x66\xe7\xe6\xcd\x07\x8f\x0e\x18\x39\x53\x89\xb8\xbb\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
      "\x42\x60\x82"
    },
    { "1-bit grey", 71,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x01\x00\x00\x00\x00\x6e\x48\xc8\xed\x00\x00\x00\x0e\x49\x44\x41\x54\x78\xda\x63\x08\x60\x58\xc1"
      "\x00\xc4\x00\x07\x18\x01\xf1\x58\xf5\x40\xe0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"
    },
    { "interlaced colour with alpha", 138,
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00\x00\x04"
      "\x08\x06\x00\x00\x01\x31\x34\xc5\xd6\x00\x00\x00\x51\x49\x44\x41\x54\x78\xda\x0d\xc5\x21\x01\xc0"
      "\x30\x0c\x04\xc0\x17\x31\x11\xc5\xc5\x2f\x22\x22\x5e\x44\x70\xf1\x70\x70\x44\x04\x07\x57\x44\xc4"
      "\x6c\x47\x0e\x00\x84\x0b\x9b\xbf\x95\x80\x2f\xc9\x2d\xaf\xfb\x60\xe3\x39\x01\x36\xb6\xf3\x84\xab"
      "\x01\x3e\xda\x5c\x47\x64\x06\xad\x2f\x35\x40\x51\xbb\xec\xa8\x94\x51\xde\xb7\xde\xf9\x00\xd1\x00"
      "\x20\xd1\xec\x98\x31\x01\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"
    },
};
} // namespace

TEST(PictureStore, DecodesAPictureAtItsFirstUseOnlyAndHandsOutThatImage)
{
    PictureStore store;
    // A new store has decoded nothing.
    EXPECT_EQ(store.decodedCount(), 0);

    const auto first = store.picture(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
    // Asked twice for the same resource, the store decodes once and the second call returns the
    // image with the same pixel data.
    const auto again = store.picture(ArtworkData::knob_body_0_png, ArtworkData::knob_body_0_pngSize);
    ASSERT_TRUE(first.isValid());
    EXPECT_EQ(again.getPixelData(), first.getPixelData());
    EXPECT_EQ(store.decodedCount(), 1);

    // A different resource is a new decode; this one is a 25 x 152 picture without alpha.
    const auto other = store.picture(ArtworkData::white_key_up_png, ArtworkData::white_key_up_pngSize);
    EXPECT_EQ(other.getBounds(), juce::Rectangle<int>(0, 0, 25, 152));
    EXPECT_FALSE(other.hasAlphaChannel());
    EXPECT_EQ(store.decodedCount(), 2);
}

TEST(PictureStore, EveryCompiledInPictureIsTheOneJucesOwnLoaderGives)
{
    PictureStore store;
    for (int i = 0; i < ArtworkData::namedResourceListSize; ++i)
    {
        int size = 0;
        // Every named resource compiled into ArtworkData is looked up by name, and
        // getNamedResource fills in its size.
        const char* data = ArtworkData::getNamedResource(ArtworkData::namedResourceList[i], size);
        const auto picture = store.picture(data, size);
        EXPECT_TRUE(picture.isValid()) << ArtworkData::namedResourceList[i];
        // Compared by pixels and alpha mark, so the store may decode by its own path as long as
        // the result matches.
        EXPECT_TRUE(samePicture(picture, loadedByJuce(data, (size_t) size))) << ArtworkData::namedResourceList[i];
    }
}

TEST(PictureStore, OtherKindsOfPngAreTheOnesJucesOwnLoaderGives)
{
    for (const auto& file : otherKinds)
    {
        // A fresh store per file keeps each decode separate.
        PictureStore store;
        const auto picture = store.picture(file.data, file.size);
        EXPECT_EQ(picture.getBounds(), juce::Rectangle<int>(0, 0, 5, 4)) << file.kind;
        EXPECT_TRUE(samePicture(picture, loadedByJuce(file.data, (size_t) file.size))) << file.kind;
    }
}

TEST(PictureStore, ADamagedPngGivesANullImage)
{
    const auto* whole = reinterpret_cast<const juce::uint8*>(ArtworkData::knob_body_0_png);
    const auto size = (size_t) ArtworkData::knob_body_0_pngSize;
    std::vector<juce::uint8> garbled(whole, whole + size);
    // Flips bits in 64 bytes from the middle of the file, which the case label takes to be inside
    // the compressed rows. The file keeps its full length.
    for (size_t i = size / 2; i < size / 2 + 64; ++i)
        garbled[i] ^= 0x5a;

    struct Case
    {
        const char* what;
        const juce::uint8* data;
        size_t size;
    };
    // Cuts at 8 bytes, the length of the PNG signature, at 40 bytes and at half the file. The last
    // case is the garbled full-length copy.
    const Case cases[] = { { "the signature only", whole, 8 },
                           { "the header only", whole, 40 },
                           { "half of the file", whole, size / 2 },
                           { "compressed rows garbled", garbled.data(), size } };
    for (const auto& c : cases)
    {
        PictureStore store;
        // Every case must give a null image rather than a partly filled one.
        EXPECT_TRUE(store.picture(c.data, (int) c.size).isNull()) << c.what;
    }
}

TEST(PictureStore, DataThatIsNoPictureGivesANullImageAndIsNotDecodedAgain)
{
    PictureStore store;
    static const char garbage[] = "nothing that any image format reads";
    EXPECT_TRUE(store.picture(garbage, (int) sizeof(garbage)).isNull());
    EXPECT_TRUE(store.picture(garbage, (int) sizeof(garbage)).isNull());
    EXPECT_TRUE(store.picture(nullptr, 0).isNull());
    // Two decodes in all. The repeated garbage is answered from the store without decoding again,
    // and null data with size 0 counts as one attempt of its own.
    EXPECT_EQ(store.decodedCount(), 2);
}

TEST(PictureStore, ThreadsAskingAtOnceShareOneDecodedCopy)
{
    // Two plug-in instances may be created or opened on different host threads.
    PictureStore store;
    constexpr int numThreads = 8;
    // Each thread writes only its own element, so the vectors need no locking.
    std::vector<juce::Image> strips(numThreads), keys(numThreads);
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread counts itself in, then spins until all eight have started, so the first
            // requests overlap as closely as possible.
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

    // Eight threads and two pictures give two decodes, so no picture was decoded twice despite the
    // concurrent first requests.
    EXPECT_EQ(store.decodedCount(), 2);
    ASSERT_EQ(strips[0].getBounds(), juce::Rectangle<int>(0, 0, 3655, 55));
    ASSERT_EQ(keys[0].getBounds(), juce::Rectangle<int>(0, 0, 16, 100));
    for (int t = 1; t < numThreads; ++t)
    {
        // Every thread got the same decoded copy, whichever order it asked in.
        EXPECT_EQ(strips[(size_t) t].getPixelData(), strips[0].getPixelData()) << t;
        EXPECT_EQ(keys[(size_t) t].getPixelData(), keys[0].getPixelData()) << t;
    }
}

TEST(PictureStore, TheProcessHasOneSharedStore)
{
    // shared() returns the same object each time.
    EXPECT_EQ(&PictureStore::shared(), &PictureStore::shared());
    const auto a = PictureStore::get(ArtworkData::led_strip_png, ArtworkData::led_strip_pngSize);
    // Read after the first get, so the second get must leave it unchanged.
    const int decoded = PictureStore::shared().decodedCount();
    const auto b = PictureStore::get(ArtworkData::led_strip_png, ArtworkData::led_strip_pngSize);
    ASSERT_TRUE(a.isValid());
    EXPECT_EQ(b.getPixelData(), a.getPixelData());
    EXPECT_EQ(PictureStore::shared().decodedCount(), decoded);
}
