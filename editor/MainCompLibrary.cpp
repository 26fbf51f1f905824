#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"
#include "library/Lib_Manager_Comp.h"
#include "library/Lib_Manager_Win.h"
#include "library/Plugin_Bank.h"
#include "library/Plugin_File.h"

Lib_Manager_Win* MainComp::libraryWindow() const
{
    return dynamic_cast<Lib_Manager_Win*>(libManagerWin.get());
}

void MainComp::openPresetManager()
{
    if (engine().transferBusy)
        return;

    if (libManagerWin == nullptr)
    {
        auto window = std::make_unique<Lib_Manager_Win>(Lib_Manager_Win::desktopAvailable());
        auto content = std::make_unique<Lib_Manager_Comp>(*processor, window.get());
        auto& comp = *content;
        window->setLibraryContent(std::move(content));
        comp.captionStrip->addListener(this);
        comp.setSize(Lib_Manager_Comp::contentWidth, Lib_Manager_Comp::contentHeight);
        window->centreOnScreen(Lib_Manager_Comp::contentWidth, Lib_Manager_Comp::contentHeight);
        // Registered after the content, so this editor hears the library's keys first.
        comp.keyBar->addListener(this);
        libManagerWin = std::move(window);
    }

    auto* window = libraryWindow();
    if (window == nullptr)
        return;

    window->setAlwaysOnTop(true);
    window->setVisible(true);

    auto* comp = window->content;
    if (comp == nullptr)
        return;

    if (comp->presetBankPage != nullptr && comp->presetBankPage->isVisible())
    {
        comp->showPresetBankPage();
        comp->presetBankPage->openImportDialog();
    }
    window->giveKeysToContent();
}

// The host chose another of its programs: the preset list follows it, once the library window and
// its PRESET BANK page exist (a window never opened has nothing to follow).
void MainComp::showHostProgramInLibrary()
{
    auto* window = libraryWindow();
    if (window == nullptr || window->content == nullptr)
        return;

    auto& page = window->content->presetBankPage;
    if (page != nullptr && page->list != nullptr)
        page->list->selectPreset();
}
