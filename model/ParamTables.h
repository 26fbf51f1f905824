#pragma once

#include <juce_core/juce_core.h>

// How a program byte's value is shown (parameterValueText turns a code and a value into text).
namespace DisplayType
{
    enum : juce::uint8
    {
        number      = 0,
        onOff       = 12,
        noteName    = 13,
        voiceCount  = 20,
        valueLess60 = 21,
        offHalfFull = 70
    };
}

// The panel section a program byte belongs to; 0 means the byte has no place on the panel.
namespace PanelSection
{
    enum : juce::uint8
    {
        none                  = 0,
        oscillatorA           = 1,
        oscillatorB           = 2,
        ampEnvelope           = 3,
        mixer                 = 4,
        polyMod               = 5,
        wheelMod              = 6,
        lfo                   = 7,
        glide                 = 8,
        unison                = 9,
        vintage               = 10,
        filter                = 11,
        filterEnvelope        = 12,
        releaseAndVolume      = 13,
        aftertouchAndVelocity = 14,
        bendLinkAndSplit      = 17,
        unisonNotes           = 18
    };
}

// The kind of panel control that shows a program byte.
namespace ControlKind
{
    enum : juce::int16
    {
        none              = -1,
        knob              = 3,
        narrowSwitchLeft  = 102,
        pushSwitch        = 103,
        narrowSwitchRight = 104,
        twoLedSwitch      = 110,
        threeStateSwitch  = 111
    };
}

// The tables that describe every program byte: its name, panel section, display type and range,
// the host-parameter list with its maps to program bytes, the NRPN maps, and the panel's control
// layout and section rectangles. All arrays start empty; the build operations fill them.
// juce::Array's operator[] yields 0 for an index past the filled entries, which the readers rely on.
class ParamTables
{
public:
    static constexpr int numProgramBytes   = 128;
    static constexpr int numHostParameters = 59;
    static constexpr int numNrpnEntries    = 100;
    static constexpr int numSections       = 30;
    // Host parameter 0 carries the program number (group * 40 + slot), counted as this byte index.
    static constexpr int programNumberByte = 100;

    ParamTables() = default;
    ~ParamTables();

    // Names, display types, panel sections, minima and maxima of bytes 0..127.
    void buildProgramParameterTable();
    // The 59 host parameter names and the maps between host index and program byte.
    void buildHostParameterList();
    // NRPN number n addresses program byte n, for 0..99, in both directions.
    void buildNrpnMaps();
    // The 128 control-layout rows (kind, x, y, width, height), rebuilt for every main editor.
    void buildControlLayoutTable();
    // The 30 section rectangles, rebuilt for every edit surface.
    void buildSectionGeometry();

    juce::Array<juce::int16> controlX;          // 128 rows, relative to the byte's section
    juce::Array<juce::int16> controlY;
    juce::Array<juce::int16> controlWidth;
    juce::Array<juce::int16> controlHeight;
    juce::StringArray parameterNames;           // 128 names, empty for unnamed bytes
    juce::StringArray hostParameterNames;       // 59 names
    juce::Array<juce::uint8> displayType;       // 256 entries, DisplayType codes
    juce::Array<juce::uint8> panelSection;      // 256 entries, PanelSection codes
    juce::Array<juce::int8> minimumValue;       // 256 entries
    juce::Array<float> maximumValue;            // 128 entries; entry 100 is the highest program number
    juce::Array<int> sectionX;                  // 30 entries, index = PanelSection
    juce::Array<int> sectionY;
    juce::Array<int> sectionWidth;
    juce::Array<int> sectionHeight;
    juce::Array<juce::uint8> hostIndexOfByte;   // 256 entries; 0 for bytes without a host parameter
    juce::Array<juce::uint8> byteOfHostIndex;   // 256 entries; 0 from index 59 on
    juce::Array<juce::int16> controlKind;       // 128 rows, ControlKind codes
    juce::Array<juce::int16> nrpnOfByte;        // 100 entries
    juce::Array<juce::int16> byteOfNrpn;        // 100 entries
};
