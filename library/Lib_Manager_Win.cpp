#include "library/Lib_Manager_Win.h"

#include "library/Lib_Manager_Comp.h"

Lib_Manager_Win::Lib_Manager_Win(bool addToDesktop)
    : juce::DocumentWindow({}, juce::Colour(0xff000000), 0, addToDesktop)
{
    setTitleBarHeight(0);
    setUsingNativeTitleBar(false);
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The content and its pages go while the window still exists around them.
    content = nullptr;
    clearContentComponent();
}

void Lib_Manager_Win::setLibraryContent(std::unique_ptr<Lib_Manager_Comp> newContent)
{
    content = newContent.get();
    if (content != nullptr)
        content->window = this;
    setContentOwned(newContent.release(), true);
}

void Lib_Manager_Win::centreOnScreen(int width, int height)
{
    if (desktopAvailable())
        centreWithSize(width, height);
    else
        setSize(width, height);
}

void Lib_Manager_Win::moveWindowBy(int dx, int dy)
{
    setBounds(getBounds().translated(dx, dy));
}

bool Lib_Manager_Win::desktopAvailable()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
