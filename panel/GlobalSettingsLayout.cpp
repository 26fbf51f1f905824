/*
 * Holds the global settings panel's 18 rows in the order of the engine's global-parameter bytes,
 * because row r edits byte r.
 */
#include "panel/GlobalSettingsLayout.h"

namespace GlobalSettingsLayout
{
// Each entry reads: label, x, y, width, height, kind, maximum, option list, NRPN, label x, label
// y. Toggles have maximum 1, and the two knobs are the only rows whose values step by drag.
const std::array<Row, numRows> rows { {
    { "COARSE", 44, 44, 64, 62, knob, 24, 1, 1025, 54, 107 },
    { "FINE", 114, 44, 64, 62, knob, 100, 2, 1024, 134, 107 },
    { "MIDI CHANNEL:", 340, 50, 100, 30, list, 16, 3, 1026, 220, 51 },
    { "MIDI CLOCK MODE", 160, 148, 100, 30, list, 3, 4, 1027, 34, 149 },
    { "MIDI CLOCK PORT", 160, 182, 100, 30, list, 1, 5, 1028, 34, 183 },
    { "MIDI PARAM SEND", 160, 216, 100, 30, list, 2, 6, 1029, 34, 217 },
    { "MIDI PARAM RECV", 160, 250, 100, 30, list, 2, 7, 1030, 34, 251 },
    { "MIDI CONTROLLER ENA", 500, 148, 40, 30, toggle, 1, 8, 1031, 328, 149 },
    { "MIDI SYSEX PORT", 160, 284, 100, 30, list, 1, 9, 1032, 34, 285 },
    { "MIDI OUT SELECT", 160, 318, 100, 30, list, 3, 10, 1033, 34, 319 },
    { "LOCAL CONTROL", 378, 78, 100, 30, toggle, 1, 8, 1035, 220, 79 },
    { "SEQ JACK", 464, 182, 100, 30, list, 3, 12, 1039, 328, 183 },
    { "POT MODE", 464, 318, 100, 30, list, 2, 11, 1037, 328, 319 },
    { "SUSTAIN POLARITY", 464, 216, 100, 30, list, 3, 13, 1040, 328, 217 },
    { "VELOCITY CURVE", 464, 250, 100, 30, list, 3, 50, 1041, 328, 251 },
    { "PRESSURE CURVE", 464, 284, 100, 30, list, 3, 51, 1042, 328, 285 },
    { "MONO/STEREO", 340, 106, 100, 30, list, 1, 16, 1043, 220, 107 },
    { "ALT TUNINGS", 572, 106, 140, 30, list, 16, 17, 1044, 462, 107 },
} };
} // namespace GlobalSettingsLayout
