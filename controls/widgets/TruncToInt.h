#pragma once

#include <cmath>
#include <limits>

// The integer part of a floating-point value, toward zero, as the widgets' arithmetic takes it.
// Values beyond the int range saturate and NaN gives 0, so no field an owner writes and no pointer
// position can make the conversion undefined.
inline int truncToInt(double value) noexcept
{
    if (std::isnan(value))
        return 0;
    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return (int) value;
}
