#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Resolves the font names the widgets use to faces compiled into the plug-in, so that text has
// the same shapes and widths on every machine: "Arial" (and the framework's default sans-serif
// face) to Liberation Sans, "Calibri" to Carlito, "Arial Black" to Liberation Sans Bold. A bold
// font gets the bold face; italic fonts get the upright face of their weight. Other names are
// left to the system.
//
// The framework resolves every font name through the default look-and-feel, so this object makes
// itself the default while it exists and steps back when it goes. It is shared: hold it through
// juce::SharedResourcePointer<EmbeddedFontLook> (every widget does, through KelWidget) and the
// embedded faces stay in force while anything that draws text is alive. Message thread only.
//
// The faces themselves are made at their first use, once per process, and kept with the glyphs
// they have loaded until JUCE shuts down, so only the first editor of the process pays for them.
class EmbeddedFontLook : public juce::LookAndFeel_V4
{
public:
    EmbeddedFontLook();
    ~EmbeddedFontLook() override;

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

    // The embedded face that a font name resolves to (names compare without case), or nullptr
    // for a name that is left to the system.
    juce::Typeface::Ptr findEmbeddedTypeface(const juce::String& fontName, bool bold) const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EmbeddedFontLook)
};
