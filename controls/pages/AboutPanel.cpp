/*
 * Shows a model picture over a dimmed veil and asks its owner by change message to close it,
 * either on a click or when a one-shot timer runs out.
 */
#include "controls/pages/AboutPanel.h"

#include "look/PictureStore.h"

#include <ArtworkData.h>

AboutPanel::AboutPanel(int model, int milliseconds, int width, int height)
{
    picture = model != 0
                  ? PictureStore::get(ArtworkData::about_prophet_10_png, ArtworkData::about_prophet_10_pngSize)
                  : PictureStore::get(ArtworkData::about_prophet_5_png, ArtworkData::about_prophet_5_pngSize);

    if (milliseconds > 0)
    {
        timerRunning = true;
        startTimer(milliseconds);
    }

    // Centred across and a third of the way down: a 1000 × 700 editor puts the box at (200, 80).
    pictureX = (width - boxWidth) / 2;
    pictureY = (height - boxHeight) / 3;
    setBounds(0, 0, width, height);
    setWantsKeyboardFocus(true);
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::mouseDown(const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xaa000000));

    g.setColour(juce::Colour(0xff000000));
    g.drawImageAt(picture, pictureX, pictureY);

    g.setColour(juce::Colour(0xffffffff));
    g.setFont(juce::Font(15.0f, juce::Font::plain));
    // The version line is drawn at a fixed place inside the picture's box, clipped to 252 × 30.
    g.drawText("Version " + versionText + " - October 16, 2023", pictureX + 244, pictureY + 84, 252, 30,
               juce::Justification::centredLeft, true);
}

void AboutPanel::timerCallback()
{
    // Stopping the timer here makes it one-shot; the destructor also stops it in case the panel
    // goes first.
    timerRunning = false;
    stopTimer();
    sendChangeMessage();
}
