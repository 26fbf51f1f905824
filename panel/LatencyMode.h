#pragma once

// How the instrument edition delays the MIDI it derives from the host (clock, thru, automation)
// when the host offers latency modes. Without them the engine's mode is 0: the delay of the
// current sample rate.
enum LatencyMode
{
    latencyUser = 400,   // the user's own delay
    latencySmall = 401,  // delays built into the engine, per sample rate
    latencyMedium = 402,
    latencyLarge = 403
};
