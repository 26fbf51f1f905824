#pragma once

#include <array>

// The rows of the global settings panel, one per global parameter of the synthesizer: where each
// control stands in the panel, what kind of control it is, its highest value, the option list
// that names its values (globalValueText), the NRPN number the synthesizer takes it under, and
// where the panel writes its label. Row r edits byte r of the engine's global-parameter array.
namespace GlobalSettingsLayout
{
enum Kind
{
    list = 0,
    toggle = 1,
    knob = 3
};

struct Row
{
    const char* label;
    int x, y, width, height;
    int kind;
    int maximum;
    int optionList;
    int nrpn;
    int labelX, labelY;
};

constexpr int numRows = 18;

// The NRPN numbers do not follow the rows: the synthesizer numbers its global parameters in an
// order of its own (COARSE is 1025 and FINE 1024; 1034, 1036 and 1038 are not offered here).
extern const std::array<Row, numRows> rows;
} // namespace GlobalSettingsLayout
