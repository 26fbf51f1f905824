#include "device/VarnexAudioProcessorEditor.h"

#include "device/VarnexAudioProcessor.h"

VarnexAudioProcessorEditor::VarnexAudioProcessorEditor(VarnexAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), audioProcessor(owner)
{
    auto& engine = audioProcessor.engine;

    mainComp = audioProcessor.createMainComponent();
    // The main component's layout does nothing until the first one of a processor is built.
    engine.editorBuilt = true;

    mainComp->setVisible(true);
    addAndMakeVisible(*mainComp);
    mainCompBroadcaster = dynamic_cast<juce::ChangeBroadcaster*>(mainComp.get());
    if (mainCompBroadcaster != nullptr)
        mainCompBroadcaster->addChangeListener(this);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent>(this, &sizeLimits);
    addAndMakeVisible(*resizeCorner);

    sizeLimits.setSizeLimits(minimumWidth, minimumHeight, maximumWidth, maximumHeight);

    const auto size = initialSize(engine.settings.getInt32(SettingsBlock::editorWidth),
                                  engine.settings.getInt32(SettingsBlock::editorHeight),
                                  engine.displayArea.getWidth(),
                                  engine.displayArea.getHeight());
    setSize(size.x, size.y);

    audioProcessor.addChangeListener(this);
}

VarnexAudioProcessorEditor::~VarnexAudioProcessorEditor()
{
    audioProcessor.removeChangeListener(this);
    if (mainCompBroadcaster != nullptr)
        mainCompBroadcaster->removeChangeListener(this);
    resizeCorner.reset();
    mainComp.reset();
}

juce::Point<int> VarnexAudioProcessorEditor::initialSize(int storedWidth, int storedHeight, int displayWidth, int displayHeight)
{
    if (storedWidth >= 100 && storedHeight >= 100)
    {
        // The size the user left the window at. Only a damaged record could hold more than the
        // resize corner allows.
        return { juce::jmin(storedWidth, maximumWidth), juce::jmin(storedHeight, maximumHeight) };
    }

    int width = 1000;
    if (storedWidth > minimumWidth && storedWidth < displayWidth)
        width = storedWidth;
    else if (displayWidth > maximumWidth)
        width = maximumWidth;

    // On a display no higher than the largest window, the window takes the display's height within
    // the limits; an unknown display counts as a large one.
    int height = displayHeight > 0 ? juce::jlimit(minimumHeight, maximumHeight, displayHeight) : maximumHeight;
    if (storedHeight > minimumHeight && storedHeight < displayHeight)
        height = storedHeight;
    else if (displayHeight > maximumHeight)
        height = maximumHeight;

    return { width, height };
}

void VarnexAudioProcessorEditor::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF000000));
}

void VarnexAudioProcessorEditor::resized()
{
    if (mainComp != nullptr)
        mainComp->setBounds(mainComp->getX(), mainComp->getY(), getWidth(), getHeight());
    if (resizeCorner != nullptr)
        resizeCorner->setBounds(getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

void VarnexAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source != nullptr && source == mainCompBroadcaster)
        setSize(mainComp->getWidth(), getHeight());
}
