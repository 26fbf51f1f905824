/*
 * Opens and closes MainComp's overlays (bank page, write dialog, about panel, MIDI setup and
 * find-by-name popup) and handles the library window's tool buttons. Each overlay has a shown
 * flag, and the bank page, write dialog and about panel also switch the key bar's senderId to
 * their own id while open. Closing through takeKeysBackFrom clears the flag and returns the keys
 * to the main key bar, and calling it on a closed overlay does nothing. Overlays that can be
 * closed from inside their own callback go to deleteAfterClick instead of being destroyed at once.
 * Opening is refused while a transfer is busy.
 */
#include "editor/MainComp.h"

#include "controls/pages/deleteAfterClick.h"
#include "controls/pages/WinMovCan.h"
#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"

#include <algorithm>

namespace
{
constexpr int bankPageSenderId = 103;
constexpr int writeDialogSenderId = 105;
constexpr juce::uint32 bankPanelShade = 0x88030403;
constexpr float bankPanelZoom = 0.4f;
const juce::Rectangle<int> bankPanelBounds { 420, 40, 705, 132 };
constexpr juce::uint32 findVeilColour = 0xcc000000;

constexpr int minimiseCode = 120;
constexpr int fullScreenCode = 121;
constexpr int hideCode = 122;

// Selects the slot's row and brings it to the top of the grid where the list allows.
void showSelectedSlot(KelGrid& grid, int slot)
{
    grid.selectedRow = slot;
    // A negative slot clears the selection without scrolling.
    if (slot < 0)
        return;
    // Counts whole rows that fit. When rowHeight is not set, it counts none.
    const int visible = grid.rowHeight > 0 ? grid.getHeight() / grid.rowHeight : 0;
    const int first = MainComp::firstRowShowing(slot, grid.rowCount, visible);
    grid.firstVisibleRow = first;
    grid.scrollPosition = first;
    grid.lastScrollRequest = first;
    grid.repaint();
}
} // namespace

// Example: slot 45 in 50 rows with 10 visible gives min(45, 49, 40) = 40, showing rows 40 to 49.
// With 60 visible the result is -10, which is raised to 0.
int MainComp::firstRowShowing(int slot, int rowCount, int visibleRows)
{
    // A grid taller than its rows would otherwise start above row 0.
    return std::max(0, std::min({ slot, rowCount - 1, rowCount - visibleRows }));
}

//==============================================================================
// The closing steps.

bool MainComp::takeKeysBackFrom(bool& panelShown)
{
    // Returns false when already closed, so the toggles can call every close method
    // unconditionally.
    if (! panelShown)
        return false;

    panelShown = false;
    keyBrd->keyBar->senderId = KeyBrd::mainKeyBarId;
    return true;
}

void MainComp::closeAbout()
{
    if (! takeKeysBackFrom(aboutShown))
        return;

    if (aboutPanel != nullptr)
    {
        aboutPanel->stopTimer();
        aboutPanel->timerRunning = false;
        aboutPanel->removeChangeListener(this);
        // Usually called from the panel's own change message: it goes once that has returned.
        deleteAfterClick(std::move(aboutPanel));
    }
}

void MainComp::closeMidiSettings()
{
    if (! takeKeysBackFrom(midiSetupShown))
        return;

    engine().loadPortsFile(1);
    if (midiSetup != nullptr)
        deleteAfterClick(std::move(midiSetup));
}

void MainComp::closeWriteDialog()
{
    if (! takeKeysBackFrom(writeShown))
        return;

    if (writeSnd != nullptr)
    {
        writeSnd->removeChangeListener(this);
        writeSnd->display->removeChangeListener(this);
        // WRITE and CANCEL close it from inside their own click.
        deleteAfterClick(std::move(writeSnd));
    }
}

void MainComp::closeBankPage()
{
    if (! takeKeysBackFrom(bankShown))
        return;

    // The bank page is parked off screen and hidden, not destroyed. The editor panel gets back the
    // height saved on opening.
    bankComp->setBounds(-20, topBarHeight, 10, 10);
    bankComp->setVisible(false);
    editorPanel->setBounds(0, topBarHeight, editorPanel->getWidth(), panelHeightBeforeBanks);
    layoutPanels();
}

void MainComp::closeFindPopup()
{
    if (! findShown)
        return;

    findShown = false;
    if (findPopup != nullptr)
    {
        findPopup->removeChangeListener(this);
        // It asked to close from its own key or click.
        deleteAfterClick(std::move(findPopup));
    }
}

//==============================================================================

void MainComp::toggleProgramBanks()
{
    auto& state = engine();
    // Nothing opens or closes during a transfer.
    if (state.transferBusy)
        return;

    closeAbout();
    closeMidiSettings();
    closeWriteDialog();

    if (bankShown)
    {
        closeBankPage();
        return;
    }

    bankShown = true;
    // The height is saved for closeBankPage, and the editor panel shrinks to the top bar's height.
    panelHeightBeforeBanks = editorPanel->getHeight();
    editorPanel->setBounds(0, 0, editorPanel->getWidth(), topBarHeight);

    if (bankComp->useLoadedDataLed != nullptr)
    {
        bankComp->useLoadedDataLed->isOn = state.useLoadedData;
        bankComp->useLoadedDataLed->repaint();
    }

    auto& grid = *bankComp->grid;
    grid.setContent(0, state.currentGroup);
    bankComp->setVisible(true);

    // The reduced surface is made on the first opening only and kept for later ones.
    if (bankPanel == nullptr)
    {
        bankPanel = std::make_unique<EditSurface>(*processor, bankPanelZoom);
        bankPanel->shadeColour = juce::Colour(bankPanelShade);
        bankPanel->setBounds(bankPanelBounds);
        bankComp->addAndMakeVisible(*bankPanel);
    }
    refreshBankPanel();

    keyBrd->keyBar->senderId = bankPageSenderId;
    layoutPanels();

    // After the layout, which gives the grid the height the selected row is placed by.
    showSelectedSlot(grid, state.currentSlot);
}

void MainComp::openWriteDialog()
{
    auto& state = engine();
    if (state.transferBusy)
        return;

    closeAbout();
    closeMidiSettings();
    closeBankPage();

    if (writeShown)
    {
        closeWriteDialog();
        return;
    }

    writeShown = true;
    int category = 0;
    juce::String name;
    {
        const juce::ScopedLock sl(state.lock);
        const auto& program = state.programGroup->currentProgram;
        // The category is read only if the program reaches categoryOffset. Otherwise it stays 0.
        if (program.size() > (size_t) categoryOffset)
            category = program[(size_t) categoryOffset];
        name = state.programGroup->currentName();
    }

    writeSnd = std::make_unique<WriteSnd>(processor, state.currentGroup, state.currentSlot, name, category);
    writeSnd->setBounds(0, topBarHeight, getWidth(), getHeight());
    addChildComponent(*writeSnd);
    // Refills the grid with its own mode and value.
    writeSnd->grid->setContent(writeSnd->grid->contentMode, writeSnd->grid->contentValue);
    keepInFront(*writeSnd);

    writeSnd->addChangeListener(this);
    writeSnd->display->addChangeListener(this);
    writeSnd->writeButton->addListener(this);
    writeSnd->cancelButton->addListener(this);

    // Laid out before the slot is shown, because showSelectedSlot reads the grid's height.
    writeSnd->layoutWriteDialog(getWidth(), getHeight() - topBarHeight);
    showSelectedSlot(*writeSnd->grid, state.currentSlot);
    keyBrd->keyBar->senderId = writeDialogSenderId;
    writeSnd->setVisible(true);
}

void MainComp::toggleAbout(int milliseconds)
{
    auto& state = engine();
    if (state.transferBusy)
        return;

    if (aboutShown)
    {
        closeAbout();
        return;
    }

    aboutShown = true;
    const int model = state.settings.getInt32(SettingsBlock::synthModel);
    // milliseconds goes to the panel unchanged. The File menu passes 0.
    aboutPanel = std::make_unique<AboutPanel>(model, milliseconds, getWidth(), getHeight());
    addAndMakeVisible(*aboutPanel);
    keepInFront(*aboutPanel);

    keyBrd->keyBar->senderId = aboutSenderId;
    aboutPanel->addChangeListener(this);
    // The panel enters the modal state, with the keys, as soon as it is on screen.
}

void MainComp::showModelMenu()
{
    // Anchors the menu at the model button when its index is in range, otherwise uses a null
    // target.
    auto* target = appBar->modelIndex < appBar->buttons.size() ? appBar->buttons[appBar->modelIndex] : nullptr;
    showPopupMenu(*modelMenu(), target, [this](int id) { applyModelMenu(id); });
}

std::unique_ptr<ParDes> MainComp::modelMenu() const
{
    auto menu = std::make_unique<ParDes>();
    menu->addMenuItem(1, "Model Prophet~5");
    menu->addMenuItem(2, "Model Prophet~10");
    return menu;
}

void MainComp::applyModelMenu(int id)
{
    if (id != 1 && id != 2)
        return;
    // Item 1 stores model 0 and item 2 stores model 1.
    engine().settings.setInt32(SettingsBlock::synthModel, id - 1);
    appBar->repaint();
}

void MainComp::openFindByName()
{
    auto& state = engine();
    // A second opening while the popup is shown does nothing.
    if (findShown || state.transferBusy)
        return;

    closeAbout();
    closeMidiSettings();
    closeWriteDialog();
    closeBankPage();

    findShown = true;
    findPopup = std::make_unique<ContainerClass>(processor);
    findPopup->backgroundColour = findVeilColour;
    findPopup->typedText.clear();
    // Names that differ only in letter case belong together in the list.
    findPopup->entries.sort(true);

    addAndMakeVisible(*findPopup);
    findPopup->setBounds(getLocalBounds());
    keepInFront(*findPopup);
    findPopup->addChangeListener(this);

    // Focus can be taken only once the popup is on screen.
    if (findPopup->isShowing())
        findPopup->grabKeyboardFocus();
}

void MainComp::windowToolClicked(WinMovCan* source, int code)
{
    // Tool clicks from components outside the library window are ignored.
    if (libManagerWin == nullptr || source == nullptr || ! libManagerWin->isParentOf(source))
        return;

    auto& window = *libManagerWin;
    // A ResizableWindow handles minimise and full screen itself. Otherwise the native peer is
    // used, and with neither, nothing happens.
    auto* resizable = dynamic_cast<juce::ResizableWindow*>(&window);
    auto* peer = window.getPeer();

    switch (code)
    {
        case minimiseCode:
            if (resizable != nullptr)
                resizable->setMinimised(true);
            else if (peer != nullptr)
                peer->setMinimised(true);
            break;
        case fullScreenCode:
            if (resizable != nullptr)
                resizable->setFullScreen(! resizable->isFullScreen());
            else if (peer != nullptr)
                peer->setFullScreen(! peer->isFullScreen());
            break;
        case hideCode:
            // The window and its pages stay for the next opening.
            window.setVisible(false);
            break;
        default:
            break;
    }
}


