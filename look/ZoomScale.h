#pragma once

// The scale of a widget whose artwork follows the editor's zoom. The owner writes zoom (and the
// bounds); the widget multiplies its design coordinates and sizes by it when it draws and when it
// tests hit zones. Widgets that scale derive from this; the others have no zoom at all.
class ZoomScale
{
public:
    float zoom = 1.0f;

    // A design coordinate or size at this widget's zoom, the fraction dropped.
    int scaled(float designValue) const noexcept { return scaledBy(designValue, zoom); }

    // A design value at the given zoom, the fraction dropped (toward zero, so -1 x 0.5 gives 0
    // and -2 x 0.5 gives -1). The product is taken in float, as every drawing of the widgets does,
    // so that a coordinate lands on the same pixel wherever it is computed.
    static int scaledBy(float designValue, float scale) noexcept { return (int) (designValue * scale); }
};
