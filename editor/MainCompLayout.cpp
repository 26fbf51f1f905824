/*
 * Sizes and arranges the editor window. widthRule and heightRule choose a window size from the
 * stored size and the display's size. resized lays out the panels and then writes every position,
 * size and scale back into the settings before broadcasting a change. layoutPanels derives the
 * layout scale from the current width against the stored width, then places the bars, dialogs and
 * overlays. applyPanelZoom resizes the panel host, edit bar and keyboard only while the zoom
 * corner is dragging or has just ended a drag.
 */
#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"

namespace
{
constexpr int smallestWidth = 454;
constexpr int largestWidth = 2426;
constexpr int defaultWidth = 1000;
constexpr int smallestHeight = 298;
constexpr int largestHeight = 644;
// The keyboard panel sits this far below the panel host's bottom (the edit bar lies between).
constexpr int keyboardGap = 100;
} // namespace

int MainComp::widthRule(int storedWidth, int displayWidth)
{
    // A stored width is kept only if it lies strictly between 454 and the display width. Example:
    // 1200 on a 1920 display stays 1200, while 400 gives 1000, or 2426 on a display wider than
    // 2426.
    if (storedWidth > smallestWidth && storedWidth < displayWidth)
        return storedWidth;
    return displayWidth > largestWidth ? largestWidth : defaultWidth;
}

int MainComp::heightRule(int storedHeight, int displayHeight)
{
    if (storedHeight > smallestHeight && storedHeight < displayHeight)
        return storedHeight;
    // A display no higher than the largest window gets a window as high as the display allows.
    if (displayHeight <= 0 || displayHeight > largestHeight)
        return largestHeight;
    // Example: a display 500 high gives 500, and one 200 high gives 298.
    return juce::jlimit(smallestHeight, largestHeight, displayHeight);
}

juce::Point<int> MainComp::editorSizeRule(int storedWidth, int storedHeight, int displayWidth, int displayHeight)
{
    return { widthRule(storedWidth, displayWidth), heightRule(storedHeight, displayHeight) };
}

EditSurface& MainComp::mainSurface() const
{
    return *editorPanel->surface;
}

CorButton& MainComp::zoomCorner() const
{
    return editorPanel->zoomCorner;
}

float MainComp::storedPanelZoom() const
{
    // The zoom is stored in thousandths, so 750 gives 0.75, which is then clamped between the
    // engine's minimum zoom and 1.
    const float zoom = (float) engine().settings.getInt32(SettingsBlock::panelZoom) / 1000.0f;
    const float minimum = engine().minimumZoom;
    if (zoom < minimum)
        return minimum;
    return zoom > 1.0f ? 1.0f : zoom;
}

void MainComp::resized()
{
    auto& state = engine();
    // Before the editor is built there is nothing to place, and the stored settings are left
    // untouched.
    if (! state.editorBuilt)
        return;

    // Layout runs first, so the keyboard and panel bounds stored below are the new ones.
    layoutPanels();

    auto& settings = state.settings;
    settings.setInt32(SettingsBlock::editorX, getX());
    settings.setInt32(SettingsBlock::editorY, getY());
    settings.setInt32(SettingsBlock::editorWidth, getWidth());
    settings.setInt32(SettingsBlock::editorHeight, getHeight());
    settings.setInt32(SettingsBlock::keyboardX, keyBrd->getX());
    settings.setInt32(SettingsBlock::keyboardY, keyBrd->getY());
    settings.setInt32(SettingsBlock::keyboardWidth, keyBrd->getWidth());
    settings.setInt32(SettingsBlock::keyboardHeight, keyBrd->getHeight());
    // The scale is stored in thousandths, like the zoom.
    settings.setInt32(SettingsBlock::keyboardScale, (int) (state.layoutScale * 1000.0f));
    settings.setInt32(SettingsBlock::panelWidth, editorPanel->getWidth());
    settings.setInt32(SettingsBlock::panelHeight, editorPanel->getHeight());

    sendChangeMessage();
}

void MainComp::layoutPanels()
{
    auto& state = engine();
    const int w = getWidth();
    const int h = getHeight();

    // The keyboard scales with the window against the width stored by the last resize.
    const int reference = widthRule(state.settings.getInt32(SettingsBlock::editorWidth), state.displayArea.getWidth());
    // Example: a window 1500 wide against a reference of 1000 gives a scale of 1.5.
    state.layoutScale = (float) w / (float) reference;

    appBar->setBounds(0, 0, w, topBarHeight);

    if (writeShown && writeSnd != nullptr)
        writeSnd->layoutWriteDialog(w, h - topBarHeight);

    if (bankShown)
    {
        // The panel host is parked out of sight; the bank page takes its place and lies over the
        // edit bar.
        editorPanel->setBounds(0, -2000, w, topBarHeight);
        keepInFront(*bankComp);
        bankComp->layoutBankPage(w, h, state.layoutScale);
        keyBrd->setScale(bankComp->getBottom(), reference, keyboardDesignHeight, state.layoutScale);
    }
    else
    {
        keyBrd->setScale(editorPanel->getBottom() + keyboardGap, reference, keyboardDesignHeight, state.layoutScale);
        // Marks the corner as having finished a drag, so applyPanelZoom takes its resizing branch.
        zoomCorner().eventCode = CorButton::dragEnded;
        applyPanelZoom(storedPanelZoom());
    }

    if (aboutPanel != nullptr && aboutPanel->isVisible())
    {
        aboutPanel->setBounds(0, 0, w, h);
        // The picture is centred across the window and placed a third of the way down.
        aboutPanel->pictureX = (w - aboutPanel->boxWidth) / 2;
        aboutPanel->pictureY = (h - aboutPanel->boxHeight) / 3;
        keepInFront(*aboutPanel);
    }

    if (midiSetupShown && midiSetup != nullptr)
    {
        midiSetup->setBounds(0, 0, w, h);
        keepInFront(*midiSetup);
    }
}

void MainComp::applyPanelZoom(float zoom)
{
    auto& corner = zoomCorner();
    if (corner.eventCode == CorButton::dragMoved || corner.eventCode == CorButton::dragEnded)
    {
        auto& state = engine();
        const int w = getWidth();
        editorPanel->setBounds(editorPanel->getX(), editorPanel->getY(), w,
                               (int) ((float) panelDesignHeight * zoom + 14.0f));
        editorPanel->updateScrollBar();
        keepInFront(corner);

        editBar->setBounds(0, editorPanel->getHeight() + topBarHeight, w, editBarHeight);

        const int reference = widthRule(state.settings.getInt32(SettingsBlock::editorWidth), state.displayArea.getWidth());
        keyBrd->setScale(editorPanel->getBottom() + keyboardGap, reference, keyboardDesignHeight, state.layoutScale);
    }

    // Truncates, so a zoom of 0.755 shows 75.
    corner.zoomPercent = (int) (zoom * 100.0f);
    corner.repaint();
}
