#pragma once

// The two deliverables built from these sources. Each plug-in fixes its edition when it creates its
// processor, and the value is passed down to whatever differs between them; there is no switch a
// user can reach.
enum class Edition
{
    instrument, // host MIDI in and out, clock, thru, latency compensation
    control     // the synthesizer's editor alone: no MIDI to or from the host
};
