#include "device/EventQueue.h"

#include "device/retainFromNewest.h"

#include <array>

namespace
{
// Slots of the state a code describes; two codes with the same slot describe the same thing,
// so only the newer one matters. noSlot: kept as it is; dropSlot: shows nowhere.
constexpr int noteSlots = 0;          // 128 notes
constexpr int controllerSlots = 128;  // 128 controllers
constexpr int bendSlot = 256;
constexpr int programByteSlots = 257; // bytes 0..99
constexpr int wholeProgramSlot = 357;
constexpr int linkStateSlot = 358;    // on-line and off-line
constexpr int kindSlots = 359;        // one slot for each remaining kind, in the order below
constexpr int numSlots = 368;
constexpr int noSlot = -1;
constexpr int dropSlot = -2;

int slotOf(juce::int32 code)
{
    switch (EventCode::kindOf(code))
    {
        case EventCode::hostNoteOff: return noteSlots + (code & 0x7F);
        case EventCode::hostNoteOn: return noteSlots + ((code >> 7) & 0x7F);
        case EventCode::hostController: return controllerSlots + ((code >> 7) & 0x7F);
        case EventCode::hostPitchBend: return bendSlot;
        case EventCode::programByteChanged:
        {
            const int byte = (code >> 10) & 0x7FF;
            return byte < 100 ? programByteSlots + byte : dropSlot;
        }
        case EventCode::currentProgramChanged: return wholeProgramSlot;
        case EventCode::globalsReceived:
        case EventCode::globalsRequested: return linkStateSlot;
        case EventCode::transferEnded: return kindSlots;
        case EventCode::transferProgress: return kindSlots + 1;
        case EventCode::groupContentsChanged: return kindSlots + 2;
        case EventCode::midiChannelChanged: return kindSlots + 3;
        case EventCode::hostProgramSelected: return kindSlots + 4;
        case EventCode::keyVelocityChanged: return kindSlots + 5;
        case EventCode::keyOctaveChanged: return kindSlots + 6;
        case EventCode::openProgramFinder: return kindSlots + 7;
        default: return noSlot;
    }
}
} // namespace

EventQueue::EventQueue()
{
    codes.reserve((size_t) capacity);
}

void EventQueue::push(juce::int32 code)
{
    if (codes.size() >= (size_t) capacity)
        compact();
    if (codes.size() >= (size_t) capacity)
        codes.erase(codes.begin()); // only codes without a slot are left: drop the oldest
    codes.push_back(code);
}

void EventQueue::takeAll(juce::Array<juce::int32>& out)
{
    out.addArray(codes.data(), (int) codes.size());
    codes.clear();
}

void EventQueue::compact()
{
    std::array<bool, numSlots> seen {};
    retainFromNewest(codes, [&seen](juce::int32 code)
    {
        const int slot = slotOf(code);
        if (slot == dropSlot)
            return false;
        if (slot == noSlot)
            return true;

        // A newer refresh of the whole program shows a program byte too.
        const bool isProgramByte = slot >= programByteSlots && slot < wholeProgramSlot;
        const bool wanted = ! seen[(size_t) slot] && ! (isProgramByte && seen[(size_t) wholeProgramSlot]);
        seen[(size_t) slot] = true;
        return wanted;
    });
}
