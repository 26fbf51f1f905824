#include "device/WellFormedUtf8.h"

bool isWellFormedUtf8(const char* bytes, size_t size) noexcept
{
    if (bytes == nullptr)
        return size == 0;

    const auto* text = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < size)
    {
        const unsigned lead = text[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The sequence's length, and the range its second byte must lie in: the lower bounds
        // refuse overlong forms, the upper ones surrogates and what lies beyond U+10FFFF.
        size_t length;
        unsigned low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
        {
            length = 2;
        }
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        else
        {
            return false; // a continuation byte, an overlong lead (0xC0, 0xC1) or one past 0xF4
        }

        if (size - i < length || text[i + 1] < low || text[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((text[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}
