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
    // The host may resize the window too, within the same limits as the corner: the plug-in
    // client answers the host's size checks from this constrainer.
    setConstrainer(&sizeLimits);
    setResizable(true, false);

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
    int width = storedWidth;
    int height = storedHeight;

    // Without a stored size of at least 100 x 100 (the size the user left the window at), the
    // size comes from the display.
    if (storedWidth < 100 || storedHeight < 100)
    {
        width = 1000;
        if (storedWidth > minimumWidth && storedWidth < displayWidth)
            width = storedWidth;
        else if (displayWidth > maximumWidth)
            width = maximumWidth;

        // On a display no higher than the largest window, the window takes the display's height
        // within the limits; an unknown display counts as a large one.
        height = displayHeight > 0 ? juce::jlimit(minimumHeight, maximumHeight, displayHeight) : maximumHeight;
        if (storedHeight > minimumHeight && storedHeight < displayHeight)
            height = storedHeight;
        else if (displayHeight > maximumHeight)
            height = maximumHeight;
    }

    // The corner and the host keep the window within its limits; a damaged record does not open
    // it outside them either.
    return { juce::jlimit(minimumWidth, maximumWidth, width), juce::jlimit(minimumHeight, maximumHeight, height) };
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
