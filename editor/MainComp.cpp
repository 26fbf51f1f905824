#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"
#include "device/VarnexAudioProcessorEditor.h"
#include "look/PictureStore.h"

#include <ArtworkData.h>

namespace
{
struct TopBarButton
{
    const char* label;
    int id;
    const char* tooltip;
    // The letter of the button's command shortcut, shown after the tooltip; 0 for none.
    char shortcut;
};

// In bar order; FILE, EDIT, PARAM and MODEL open menus and carry no tooltip.
const TopBarButton topBarButtons[] = {
    { "BANKS", 99, "Program Banks  ( F6 )", 0 },
    { "FILE", 75, "", 0 },
    { "EDIT", 73, "", 0 },
    { "MIDI", 77, "MIDI Settings  ( F7 )", 0 },
    { "PARAM", 777, "", 0 },
    { "SEND", 701, "Send Current Preset", 'T' },
    { "RECV", 71, "Receive Current Program", 'R' },
    { "WRITE", 969, "Write to Prophet", 'W' },
    { "MODEL", 808, "", 0 },
};
} // namespace

MainComp::MainComp(VarnexAudioProcessor& owner)
    : juce::AudioProcessorEditor(owner), processor(&owner), firstShowing(*this, [this] { engine().aboutShown = true; })
{
    auto& state = engine();

    // Top bar, with the channel label this editor listens to.
    appBar = std::make_unique<AppBar>();
    appBar->processor = processor;
    buildTopBar();
    addAndMakeVisible(*appBar);
    appBar->setBounds(0, 0, getWidth(), topBarHeight);

    appBar->channelLabel->addChangeListener(this);
    appBar->channelLabel->text = channelLabelText(state.midiChannel);
    appBar->channelLabel->repaint();

    state.addStateListener(this);

    // The display the editor will open on; before it is on screen that is the main display. A
    // machine without any display gets a common desktop size, so the size rules still give a
    // usable window.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display != nullptr && ! display->userArea.isEmpty())
        state.displayArea = display->userArea;
    else
        state.displayArea = { 0, 0, fallbackDisplayWidth, fallbackDisplayHeight };

    loadEditorArtwork();

    // A new editor starts with no transfer in progress.
    state.transferBusy = false;
    state.groupReceive = false;
    state.transferTimerOn = false;

    bankComp = std::make_unique<BankComp>(processor);
    addChildComponent(*bankComp);
    bankComp->grid->addListener(this);
    bankComp->okButton->addListener(this);
    bankComp->addChangeListener(this);

    editorPanel = std::make_unique<EditorPanel>(*processor);
    addChildComponent(*editorPanel);
    editorPanel->addChangeListener(this);

    zoomCorner().addChangeListener(this);
    mainSurface().locationDisplay.addChangeListener(this);
    for (auto* button : appBar->buttons)
        button->addListener(this);
    appBar->settingsButton->addChangeListener(this);

    editBar = std::make_unique<EditBar>();
    editBar->processor = processor;
    buildEditBar();
    addAndMakeVisible(*editBar);
    editBar->setBounds(0, 0, getWidth(), topBarHeight);

    envPanel->filterEnvel.addChangeListener(this);
    envPanel->ampEnvel.addChangeListener(this);
    editBar->envelopeButton->addListener(this);
    state.ampEnvel = &envPanel->ampEnvel;
    state.filterEnvel = &envPanel->filterEnvel;

    // The keyboard panel registered itself with its key bar first, so this editor hears every key
    // before it.
    // The control edition passes nothing to the host: its wheels only play the synthesizer.
    keyBrd = std::make_unique<KeyBrd>(&state, state.edition == Edition::control ? nullptr : processor);
    addChildComponent(*keyBrd);
    keyBrd->addChangeListener(this);
    keyBrd->keyBar->addListener(this);
    keyBrd->setAlwaysOnTop(true);
    keyBrd->setVisible(true);

    // Size: the stored one (of at least 100 x 100), or the size rules; the same size the shell
    // opens with, so a damaged record cannot make the window larger than the shell allows.
    // Nothing is laid out yet while this is the first editor of the processor (resized waits).
    const auto& settings = state.settings;
    const int storedWidth = settings.getInt32(SettingsBlock::editorWidth);
    const int storedHeight = settings.getInt32(SettingsBlock::editorHeight);
    const int displayWidth = state.displayArea.getWidth();
    const int displayHeight = state.displayArea.getHeight();
    const auto size = VarnexAudioProcessorEditor::initialSize(storedWidth, storedHeight, displayWidth, displayHeight);
    setSize(size.x, size.y);

    // The stored keyboard placement, until the layout below replaces it. Only a damaged record
    // holds a scale or height outside these limits.
    state.layoutScale = juce::jlimit(0.05f, 8.0f, (float) settings.getInt32(SettingsBlock::keyboardScale) / 1000.0f);

    const bool keyboardPlaced = settings.getInt32(SettingsBlock::keyboardY) >= 25;
    keyBrd->setScale(heightRule(storedHeight, displayHeight) + 18,
                     keyboardPlaced ? getWidth() : widthRule(storedWidth, displayWidth),
                     keyboardPlaced ? juce::jlimit(0, 4 * keyboardDesignHeight, (int) settings.getInt32(SettingsBlock::keyboardHeight))
                                    : keyboardDesignHeight,
                     state.layoutScale);

    editorPanel->setBounds(0, topBarHeight, getWidth(), panelDesignHeight);
    editorPanel->setVisible(true);

    // Until an editor of the processor has been on screen (firstShowing), every new one shows it.
    if (! state.aboutShown)
        toggleAbout(firstOpenAboutMs);

    refreshFromProgram();
    layoutPanels();
    state.requestGlobalParameters();

    // The first editor of a processor switches program-change automation on, whatever was stored.
    if (! state.editorBuilt)
        state.programChangeAutomation = true;
}

MainComp::~MainComp()
{
    libManagerWin.reset();

    auto& state = engine();
    state.removeStateListener(this);

    // The engine must not keep pointing at graphs that go with this editor (a later editor stores
    // its own).
    if (envPanel != nullptr)
    {
        if (state.ampEnvel.getComponent() == &envPanel->ampEnvel)
            state.ampEnvel = nullptr;
        if (state.filterEnvel.getComponent() == &envPanel->filterEnvel)
            state.filterEnvel = nullptr;
    }

    bankPanel.reset();
    bankComp.reset();
    editorPanel.reset();
    midiSetup.reset();
    aboutPanel.reset();
    writeSnd.reset();
    progBar.reset();
    findPopup.reset();
    appBar.reset();
    envPanel = nullptr;
    editBar.reset();
    keyBrd.reset();
    clipboardProgram.reset();

    cancelPendingUpdate();
    stopTimer();
}

MidiCntrState& MainComp::engine() const
{
    return processor->engine;
}

juce::String MainComp::channelLabelText(int channel)
{
    return "Channel: " + juce::String(channel);
}

void MainComp::buildTopBar()
{
    auto& bar = *appBar;
    bar.setSize(1024, topBarHeight);

    bar.settingsButton = new AppSetBarBut();
    bar.settingsButton->setBounds(4, 0, 36, 36);
    bar.settingsButton->setTooltip("Preset Manager  ( F5 )");
    bar.addAndMakeVisible(bar.settingsButton);

    int x = 40;
    for (const auto& entry : topBarButtons)
    {
        auto* button = bar.buttons.add(new KelBut(entry.label, entry.id, 2));
        button->setButtonImage(x, 3, 50, 16);
        button->setBounds(button->homeBounds);
        const juce::String tooltip(entry.tooltip);
        button->setTooltip(entry.shortcut != 0 ? tooltip + "  (" + ModifierKeyNames::shortcut(entry.shortcut) + ")" : tooltip);
        bar.addAndMakeVisible(button);
        x += 54;
    }
    bar.nextButtonX = x;

    auto* label = new KelLabel();
    label->fontName = "Arial";
    label->fontHeight = 12.0f;
    label->fontStyle = juce::Font::plain;
    label->justification = juce::Justification::centred;
    label->textColour = 0xffffffff;
    label->frameMode = 2;
    label->backgroundColour = 0xff000000;
    label->frameColour = 0xff9f9f9f;
    label->setOpaque(true);
    label->setTooltip("MIDI Channel");
    label->setBounds(bar.nextButtonX + 18, 2, 70, 16);
    bar.channelLabel = label;
    bar.addAndMakeVisible(label);
}

void MainComp::buildEditBar()
{
    auto& bar = *editBar;
    bar.setSize(1024, editBarHeight);
    bar.backgroundImage = PictureStore::get(ArtworkData::bar_background_png, ArtworkData::bar_background_pngSize);

    bar.envelopeButton = new KelBut("ENVELOPES", 818, 2);
    bar.envelopeButton->setButtonImage(100, 80, 86, 16);
    bar.envelopeButton->setBounds(bar.envelopeButton->homeBounds);
    bar.addAndMakeVisible(bar.envelopeButton);

    bar.programDisplay = new LCD_Comp(processor, true);
    bar.programDisplay->setTopLeftPosition(bar.displayPosition);
    bar.addAndMakeVisible(bar.programDisplay);
    bar.programDisplay->setAlwaysOnTop(true);

    bar.logoImage = engine().settings.getInt32(SettingsBlock::synthModel) != 0
                        ? PictureStore::get(ArtworkData::logo_prophet_10_png, ArtworkData::logo_prophet_10_pngSize)
                        : PictureStore::get(ArtworkData::logo_prophet_5_png, ArtworkData::logo_prophet_5_pngSize);

    envPanel = new EnvPanel(*processor);
    envPanel->setBounds(220, 4, 500, 100);
    bar.envelopePanel = envPanel;
    bar.addChildComponent(envPanel);
}

void MainComp::loadEditorArtwork()
{
    // The engine's set is filled by its editors only, so a processor that is never opened decodes
    // nothing; the pictures come from the process's store, so only the first editor of the
    // process decodes them.
    engine().artwork.loadPictures();
}

void MainComp::keepInFront(juce::Component& child)
{
    child.setAlwaysOnTop(false);
    child.setAlwaysOnTop(true);
}

// The key bar's mouse is the keyboard panel's (it drags the panel); this editor takes none of it.
void MainComp::spareCallback() {}
void MainComp::keyBarMouseDown(juce::int32, juce::int32) {}
void MainComp::keyBarMouseUp(juce::int32, juce::int32) {}
void MainComp::keyBarMouseDrag(juce::int32, juce::int32) {}
