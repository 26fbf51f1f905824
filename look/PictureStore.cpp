#include "look/PictureStore.h"

#include <juce_events/juce_events.h>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{
// Decodes PNG data with the system's libpng, as juce::PNGImageFormat does (the same transformations
// and the same conversion to JUCE's pixels), but straight into the picture, row by row: JUCE's
// loader first decodes the whole picture into a buffer as large again, and touching that much new
// memory was a large part of an editor's first open.
class PngDecoder
{
public:
    PngDecoder(const void* data, size_t size) : source { static_cast<const png_byte*>(data), size, 0 }
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stopDecoding, ignoreWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
    }

    ~PngDecoder() { png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr); }

    enum class Header { read, damaged, notTaken };

    // Reads the header. Not taken: data that is no PNG, or an interlaced picture (JUCE's loader
    // reads those in passes).
    Header readHeader()
    {
        if (source.size < 8 || png_sig_cmp(source.data, 0, 8) != 0)
            return Header::notTaken;
        if (info == nullptr || setjmp(png_jmpbuf(png)) != 0)
            return Header::damaged;

        png_set_read_fn(png, &source, readFromMemory);
        png_read_info(png, info);
        int bitDepth = 0, colourType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
        if (interlace != PNG_INTERLACE_NONE)
            return Header::notTaken;

        if (bitDepth == 16)
            png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8)
            png_set_expand(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
        const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        if (transparentColour)
            png_set_expand(png);
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
        hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
        return Header::read;
    }

    // The rows, as RGBA, converted into the picture's pixels; false when the data is damaged.
    bool readRows(const juce::Image::BitmapData& pixels, png_byte* row)
    {
        if (setjmp(png_jmpbuf(png)) != 0)
            return false;

        for (png_uint_32 y = 0; y < height; ++y)
        {
            png_read_row(png, row, nullptr);
            const png_byte* rgba = row;
            auto* destination = pixels.getLinePointer((int) y);
            for (png_uint_32 x = 0; x < width; ++x, rgba += 4, destination += pixels.pixelStride)
            {
                if (pixels.pixelFormat == juce::Image::ARGB)
                {
                    auto* pixel = reinterpret_cast<juce::PixelARGB*>(destination);
                    pixel->setARGB(rgba[3], rgba[0], rgba[1], rgba[2]);
                    pixel->premultiply();
                }
                else
                {
                    reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0, rgba[0], rgba[1], rgba[2]);
                }
            }
        }
        png_read_end(png, nullptr);
        return true;
    }

    png_uint_32 width = 0, height = 0;
    bool hasAlpha = false;

private:
    struct Source
    {
        const png_byte* data;
        size_t size, position;
    };

    static void readFromMemory(png_structp png, png_bytep destination, png_size_t length)
    {
        auto& from = *static_cast<Source*>(png_get_io_ptr(png));
        if (length > from.size - from.position)
            png_error(png, "truncated");
        std::memcpy(destination, from.data + from.position, length);
        from.position += length;
    }

    [[noreturn]] static void stopDecoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignoreWarning(png_structp, png_const_charp) {}

    Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;

    JUCE_DECLARE_NON_COPYABLE(PngDecoder)
};

// The picture in the image file; JUCE's loader reads what PngDecoder does not take. A damaged PNG
// gives a null image (JUCE's loader does not survive every damage).
juce::Image decode(const void* data, size_t size)
{
    PngDecoder decoder(data, size);
    switch (decoder.readHeader())
    {
        case PngDecoder::Header::notTaken: return juce::ImageFileFormat::loadFrom(data, size);
        case PngDecoder::Header::damaged: return {};
        case PngDecoder::Header::read: break;
    }

    juce::Image image(decoder.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) decoder.width,
                      (int) decoder.height, decoder.hasAlpha);
    // As JUCE's loader marks its pictures.
    image.getProperties()->set("originalImageHadAlpha", image.hasAlphaChannel());
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        std::vector<png_byte> row((size_t) decoder.width * 4);
        if (! decoder.readRows(pixels, row.data()))
            return {};
    }
    return image;
}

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

PictureStore::Entry& PictureStore::entryFor(const void* data)
{
    const std::lock_guard<std::mutex> guard(lock);
    auto& entry = entries[data];
    if (entry == nullptr)
        entry = std::make_unique<Entry>();
    return *entry;
}

juce::Image PictureStore::picture(const void* data, int size)
{
    // A second thread asking for a picture being decoded waits for it rather than decoding it
    // again; the map's lock is not held meanwhile, so other pictures are decoded at the same time.
    auto& entry = entryFor(data);
    std::call_once(entry.decoded, [&] {
        entry.image = data != nullptr && size > 0 ? decode(data, (size_t) size) : juce::Image();
        ++decoded;
    });
    return entry.image;
}

PictureStore& PictureStore::shared()
{
    return *SharedPictureStore::getInstance();
}

juce::Image PictureStore::get(const void* data, int size)
{
    return shared().picture(data, size);
}
