/*
 * Turns coded events posted by the engine into editor updates on the message thread. stateChanged
 * only schedules an async update, and handleAsyncUpdate takes the queued codes and passes each to
 * applyEvent. applyEvent splits a code into three ranges: wheel movements, single panel-parameter
 * changes, and commands keyed by the top byte. The commands refresh the panels, the link text, the
 * transfer progress box or keyboard widgets. refreshFromProgram and refreshBankPanel set controls
 * from a copy of the current program, so the engine's lock is not held while they do.
 */
#include "editor/MainComp.h"

#include "device/VarnexAudioProcessor.h"
#include "model/ProgramConstants.h"

namespace
{
constexpr int firstPanelSection = 1;
constexpr int lastPanelSection = 14;
constexpr int lastPanelByte = 99;
constexpr int highestOctaveStart = 72;

// Bytes 43..50 are the envelopes: odd bytes the filter's, even bytes the amplifier's, in the order
// attack, decay, sustain, release.
constexpr int filterEnvelopeBytes[] = { 43, 45, 47, 49 };
constexpr int amplifierEnvelopeBytes[] = { 44, 46, 48, 50 };

const juce::String onlineText { "SEQUENTIAL:  PROPHET~5/10 ON-LINE" };
const juce::String offlineText { "OFF-LINE" };

// Gives 0 for an index outside the program, so bytes missing from a short program show as 0.
int byteOf(const ByteArray& program, int index)
{
    return index >= 0 && (size_t) index < program.size() ? program[(size_t) index] : 0;
}

bool hasControlFor(const EditSurface& surface, int byte)
{
    for (const auto* control : surface.controls)
        if (control->index == byte)
            return true;
    return false;
}

// Sets all four stages first and rebuilds the path before repainting, so the new values are what
// gets drawn.
void showEnvelope(Envel& graph, const ByteArray& program, const int (&bytes)[4])
{
    float* fields[] = { &graph.attack, &graph.decay, &graph.sustain, &graph.release };
    for (int i = 0; i < 4; ++i)
        *fields[i] = (float) byteOf(program, bytes[i]);
    graph.rebuildPath();
    graph.repaint();
}
} // namespace

void MainComp::stateChanged()
{
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    // Taken under the engine's lock, applied without it: a handler may post further codes, which
    // the next update takes.
    const auto codes = engine().drainEvents();
    for (const auto code : codes)
        applyEvent(code);
}

void MainComp::applyEvent(juce::int32 code)
{
    const auto value = (juce::uint32) code;

    // Bits 24..27 give the kind, bits 7..13 a number and bits 0..6 a value. Example: 0x0B0000C0
    // has kind 0xB and number 1, so the mod wheel goes to 64. Other codes in this range are
    // ignored.
    if (value <= 0x0FEFFFFFu)
    {
        const int kind = (int) ((value >> 24) & 0x0F);
        if (kind == 0xB && ((value >> 7) & 0x7F) == 1)
            keyBrd->modWheel->setWheelValue((int) (value & 0x7F), false);
        else if (kind == 0xE)
            keyBrd->pitchWheel->setWheelValue((int) ((value >> 7) & 0x7F), false);
        return;
    }

    // Parameter codes carry the byte in bits 10..19 and its value in bits 0..7. Example:
    // 0x1000AC5A gives byte 43 with value 90.
    if ((value >> 20) == 0x100)
    {
        const int byte = (int) ((value >> 10) & 0x7FF);
        const int byteValue = (int) (value & 0xFF);
        if (byte > lastPanelByte)
            return;

        const int section = engine().tables.panelSection[byte];
        if (section < firstPanelSection || section > lastPanelSection)
            return;

        // Each surface is set only if it has a control for that byte, and the bank panel only
        // while it is shown.
        if (hasControlFor(mainSurface(), byte))
            mainSurface().setParameterValue(byte, byteValue);
        if (bankShown && bankPanel != nullptr && hasControlFor(*bankPanel, byte))
            bankPanel->setParameterValue(byte, byteValue);
        return;
    }

    if (value < 0x40000000u)
        return;

    // The top byte selects the command; codes with an unlisted top byte, negative ones included,
    // do nothing.
    switch (value >> 24)
    {
        case 0x40: refreshFromProgram(); break;
        case 0x41: showLinkStatus(onlineText); break;
        case 0x42: showLinkStatus(offlineText); break;
        case 0x43: endTransfer(); break;
        // The group is in bits 8..15 and the slot in bits 0..7.
        case 0x44: showTransferStep((int) ((value >> 8) & 0xFF), (int) (value & 0xFF)); break;
        case 0x46: refreshBankGrid(); break;
        case 0x50: showHostProgramInLibrary(); break;
        case 0x52:
            switch ((value >> 20) & 0x0F)
            {
                case 1: keyBrd->velocitySetter->setValue(); break;
                case 2:
                {
                    const int stored = juce::jmax(0, (int) engine().settings.getSignedByte(SettingsBlock::keyBaseNote));
                    // Rounds the stored note down to its octave start and clamps it. For example,
                    // 40 gives 36, anything above 83 gives 72, and a negative value gives 0.
                    keyBrd->octaveStrip->setBaseNote(stored <= highestOctaveStart + 11 ? 12 * (stored / 12) : highestOctaveStart);
                    break;
                }
                case 3: openFindByName(); break;
                default: break;
            }
            break;
        default: break;
    }
}

void MainComp::showLinkStatus(const juce::String& text)
{
    keyBrd->setStatusText(text);
    if (midiSetupShown)
        showLinkStatusInMidiSettings(text);
}

void MainComp::endTransfer()
{
    // Without a progress box nothing is reset, the busy flags included.
    if (progBar == nullptr)
        return;

    auto& state = engine();
    state.transferBusy = false;
    state.groupReceive = false;

    progBar->setVisible(false);
    progBar->exitModalState(0);
    state.transferCommand = -1;
    progBar.reset();

    if (state.transferTimerOn)
    {
        state.transferTimerOn = false;
        stopTimer();
    }
}

juce::String MainComp::transferStepText(int group, int slot)
{
    // Groups 0..4 are user groups 1..5, and higher ones are factory groups counted from 1; each
    // bank holds 8 slots. Example: group 6, slot 19 gives "Factory: Gr 2 Bn 3 Prg 4".
    const juce::String groupText = group <= 4 ? "User: Gr " + juce::String(group + 1)
                                              : "Factory: Gr " + juce::String(group - 4);
    return groupText + " Bn " + juce::String(slot / 8 + 1) + " Prg " + juce::String(slot % 8 + 1);
}

void MainComp::showTransferStep(int group, int slot)
{
    if (progBar != nullptr)
        progBar->setProgress(slot, transferStepText(group, slot));
}

ByteArray MainComp::currentProgramCopy() const
{
    auto& state = engine();
    const juce::ScopedLock sl(state.lock);
    return state.programGroup->currentProgram;
}

void MainComp::showProgramOn(EditSurface& surface, const ByteArray& program)
{
    const auto& sections = engine().tables.panelSection;
    // Walks bytes 0..99 and sets only those in sections 1..14 that the surface has a control for.
    for (int byte = 0; byte <= lastPanelByte; ++byte)
    {
        const int section = sections[byte];
        if (section >= firstPanelSection && section <= lastPanelSection && hasControlFor(surface, byte))
            surface.setParameterValue(byte, byteOf(program, byte));
    }
    surface.locationDisplay.repaint();
}

void MainComp::refreshFromProgram()
{
    auto& state = engine();
    const auto program = currentProgramCopy();

    showProgramOn(mainSurface(), program);

    showEnvelope(envPanel->filterEnvel, program, filterEnvelopeBytes);
    showEnvelope(envPanel->ampEnvel, program, amplifierEnvelopeBytes);

    // A program too short to hold the category byte shows category 0 with the first category name.
    const bool hasCategory = program.size() > (size_t) categoryOffset;
    const int category = hasCategory ? program[(size_t) categoryOffset] : 0;
    juce::String name;
    {
        const juce::ScopedLock sl(state.lock);
        name = state.programGroup->currentName();
    }
    editBar->programDisplay->setDisplay(state.currentGroup, state.currentSlot, category, name,
                                        hasCategory ? categoryText(category) : juce::String(categoryNames[0]), {}, {});

    if (bankShown)
        refreshBankPanel();
}

void MainComp::refreshBankPanel()
{
    if (bankPanel != nullptr)
        showProgramOn(*bankPanel, currentProgramCopy());
}
