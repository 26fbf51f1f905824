/*
 * Fills ParamTables' juce arrays from four constant tables defined here. One table has a row per
 * program byte with its name, panel section, display type and range; the others hold the host
 * parameter list, each byte's control layout and the panel section rectangles. Static assertions
 * check at compile time that each table's first column counts up from its start, so a row's
 * position equals its key and the build functions can append rows in order. Each build function
 * first empties or zero-fills the arrays it writes and then copies its table, so calling it again
 * rebuilds rather than grows them. No two build functions write the same array, so their order
 * does not matter.
 */
#include "model/ParamTables.h"

#include <iterator>

namespace
{
// One program byte's description; the constant table below holds one per byte 0..127, in byte
// order.
struct ProgramByteRow
{
    // Index of the byte in the program; it must equal the row's position, which a static_assert
    // below checks.
    int byte;
    // Shown name. Several bytes share a name, such as FREQUENCY for bytes 0 and 1, and are told
    // apart by their section (1 and 2).
    const char* name;
    // A PanelSection code; 0 leaves the byte off the panel.
    juce::uint8 section;
    // A DisplayType code, for example 70 (offHalfFull) for byte 19, whose maximum is 2.
    juce::uint8 display;
    // Copied into minimumValue; it is 0 for every byte except the name characters 65..84, which
    // have 20.
    juce::int8 minimum;
    // Held as a float, which lets row 100 carry 399, a value one byte could not store.
    float maximum;
};

// One row per program byte. Byte 100 is not stored: it stands for the program number, whose
// highest value is 399. Bytes 65..84 hold the name characters.
constexpr ProgramByteRow programByteRows[] =
{
//   byte  name                 section display min  max
    {   0, "FREQUENCY",            1, 13,  0, 120 },
    {   1, "FREQUENCY",            2, 13,  0, 120 },
    {   2, "FINE",                 2, 21,  0, 120 },
    {   3, "SHAPE SAWTOOTH",       1, 12,  0,   1 },
    {   4, "SHAPE PULSE",          1, 12,  0,   1 },
    {   5, "SHAPE SAWTOOTH",       2, 12,  0,   1 },
    {   6, "SHAPE TRIANGLE",       2, 12,  0,   1 },
    {   7, "SHAPE PULSE",          2, 12,  0,   1 },
    {   8, "PULSE WIDTH",          1,  0,  0, 120 },
    {   9, "PULSE WIDTH",          2,  0,  0, 120 },
    {  10, "SYNC",                 1, 12,  0,   1 },
    {  11, "LOW FREQ",             2, 12,  0,   1 },
    {  12, "KEYBOARD",             2, 12,  0,   1 },
    {  13, "RATE",                 8,  0,  0, 120 },
    {  14, "MIX OSC A",            4,  0,  0, 120 },
    {  15, "MIX OSC B",            4,  0,  0, 120 },
    {  16, "MIX NOISE",            4,  0,  0, 120 },
    {  17, "FILTER CUTOFF",       11,  0,  0, 120 },
    {  18, "FILTER RESONANCE",    11,  0,  0, 120 },
    {  19, "FILTER KEYBOARD",     11, 70,  0,   2 },
    {  20, "REV",                 11, 12,  0,   1 },
    {  21, "LFO FREQUENCY",        7,  0,  0, 120 },
    {  22, "LFO INITIAL AMT",      7,  0,  0, 120 },
    {  23, "LFO SHAPE SAW",        7, 12,  0,   1 },
    {  24, "LFO SHAPE TRI",        7, 12,  0,   1 },
    {  25, "LFO SHAPE SQR",        7, 12,  0,   1 },
    {  26, "WHEEL SRC MIX",        6,  0,  0, 120 },
    {  27, "WHEEL FREQ A",         6, 12,  0,   1 },
    {  28, "WHEEL FREQ B",         6, 12,  0,   1 },
    {  29, "WHEEL PW A",           6, 12,  0,   1 },
    {  30, "WHEEL PW B",           6, 12,  0,   1 },
    {  31, "FILTER",               6, 12,  0,   1 },
    {  32, "FILTER",               5,  0,  0, 120 },
    {  33, "OSC B",                5,  0,  0, 120 },
    {  34, "FREQ A",               5, 12,  0,   1 },
    {  35, "PW A",                 5, 12,  0,   1 },
    {  36, "FILTER",               5, 12,  0,   1 },
    {  37, "VINTAGE",             10,  0,  0, 120 },
    {  38, "AFTERTOUCH FILTER",   14, 12,  0,   1 },
    {  39, "AFTERTOUCH LFO",      14, 12,  0,   1 },
    {  40, "FILTER ENV AMT",      11,  0,  0, 120 },
    {  41, "VELOCITY FILTER",     14, 12,  0,   1 },
    {  42, "VELOCITY AMP",        14, 12,  0,   1 },
    {  43, "ATTACK",              12,  0,  0, 120 },
    {  44, "ATTACK",               3,  0,  0, 120 },
    {  45, "DECAY",               12,  0,  0, 120 },
    {  46, "DECAY",                3,  0,  0, 120 },
    {  47, "SUSTAIN",             12,  0,  0, 120 },
    {  48, "SUSTAIN",              3,  0,  0, 120 },
    {  49, "RELEASE",             12,  0,  0, 120 },
    {  50, "RELEASE",              3,  0,  0, 120 },
    {  51, "RELEASE",             13, 12,  0,   1 },
    {  52, "UNISON",               9, 12,  0,   1 },
    {  53, "VOICE COUNT",          9, 20,  0,   6 },
    {  54, "DETUNE",               9,  0,  0, 120 },
    {  55, "NOTE 1",              18,  0,  0, 127 },
    {  56, "NOTE 2",              18,  0,  0, 127 },
    {  57, "NOTE 3",              18,  0,  0, 127 },
    {  58, "NOTE 4",              18,  0,  0, 127 },
    {  59, "NOTE 5",              18,  0,  0, 127 },
    {  60, "NOTE 6",              18,  0,  0, 127 },
    {  61, "NOTE 7",              18,  0,  0, 127 },
    {  62, "NOTE 8",              18,  0,  0, 127 },
    {  63, "",                     0,  0,  0,   0 },
    {  64, "",                     0,  0,  0,   0 },
    {  65, "Name Char 1",          0,  0, 20, 127 },
    {  66, "Name Char 2",          0,  0, 20, 127 },
    {  67, "Name Char 3",          0,  0, 20, 127 },
    {  68, "Name Char 4",          0,  0, 20, 127 },
    {  69, "Name Char 5",          0,  0, 20, 127 },
    {  70, "Name Char 6",          0,  0, 20, 127 },
    {  71, "Name Char 7",          0,  0, 20, 127 },
    {  72, "Name Char 8",          0,  0, 20, 127 },
    {  73, "Name Char 9",          0,  0, 20, 127 },
    {  74, "Name Char 10",         0,  0, 20, 127 },
    {  75, "Name Char 11",         0,  0, 20, 127 },
    {  76, "Name Char 12",         0,  0, 20, 127 },
    {  77, "Name Char 13",         0,  0, 20, 127 },
    {  78, "Name Char 14",         0,  0, 20, 127 },
    {  79, "Name Char 15",         0,  0, 20, 127 },
    {  80, "Name Char 16",         0,  0, 20, 127 },
    {  81, "Name Char 17",         0,  0, 20, 127 },
    {  82, "Name Char 18",         0,  0, 20, 127 },
    {  83, "Name Char 19",         0,  0, 20, 127 },
    {  84, "Name Char 20",         0,  0, 20, 127 },
    {  85, "Q COMP",               0,  0,  0,   1 },
    {  86, "P. B. RANGE",         17,  0,  0, 127 },
    {  87, "UNISON ASSIGN",        9,  0,  0, 127 },
    {  88, "",                     0,  0,  0,   0 },
    {  89, "VOLUME",              13,  0,  0, 127 },
    {  90, "LINKED PROG H",       17,  0,  0, 127 },
    {  91, "LINKED PROG L",       17,  0,  0, 127 },
    {  92, "SPLIT POINT",         17,  0,  0, 127 },
    {  93, "LINKED PROG L",       17,  0,  0, 127 },
    {  94, "",                     0,  0,  0,   0 },
    {  95, "",                     0,  0,  0,   0 },
    {  96, "",                     0,  0,  0,   0 },
    {  97, "",                     0,  0,  0,   0 },
    {  98, "",                     0,  0,  0,   0 },
    {  99, "",                     0,  0,  0,   0 },
    { 100, "",                     0,  0,  0, 399 },
    { 101, "",                     0,  0,  0,   0 },
    { 102, "",                     0,  0,  0,   0 },
    { 103, "",                     0,  0,  0,   0 },
    { 104, "",                     0,  0,  0,   0 },
    { 105, "",                     0,  0,  0,   0 },
    { 106, "",                     0,  0,  0,   0 },
    { 107, "",                     0,  0,  0,   0 },
    { 108, "",                     0,  0,  0,   0 },
    { 109, "",                     0,  0,  0,   0 },
    { 110, "",                     0,  0,  0,   0 },
    { 111, "",                     0,  0,  0,   0 },
    { 112, "",                     0,  0,  0,   0 },
    { 113, "",                     0,  0,  0,   0 },
    { 114, "",                     0,  0,  0,   0 },
    { 115, "",                     0,  0,  0,   0 },
    { 116, "",                     0,  0,  0,   0 },
    { 117, "",                     0,  0,  0,   0 },
    { 118, "",                     0,  0,  0,   0 },
    { 119, "",                     0,  0,  0,   0 },
    { 120, "",                     0,  0,  0,   0 },
    { 121, "",                     0,  0,  0,   0 },
    { 122, "",                     0,  0,  0,   0 },
    { 123, "",                     0,  0,  0,   0 },
    { 124, "",                     0,  0,  0,   0 },
    { 125, "",                     0,  0,  0,   0 },
    { 126, "",                     0,  0,  0,   0 },
    { 127, "",                     0,  0,  0,   0 },
};

// One host parameter: its position in the host's list, the name the host shows and the program
// byte it edits.
struct HostParameterRow
{
    // Position in the host's list; the rows must run 0..58 without gaps.
    int index;
    const char* name;
    // Every value here is below 128 and is stored through a juce::uint8 cast in both maps.
    int programByte;
};

// The host sees the program number first, then the volume, then the front-panel bytes. The
// blanks inside and at the end of some names are part of the names.
constexpr HostParameterRow hostParameterRows[] =
{
//  index  name                 byte
    {  0, "PROGRAM",             100 },
    {  1, "VOLUME",               89 },
    {  2, "OSC A FREQ",            0 },
    {  3, "OSC B FREQ",            1 },
    {  4, "OSC B FINE",            2 },
    {  5, "OSC A SH. SAW",         3 },
    {  6, "OSC A SH. PULSE",       4 },
    {  7, "OSC B SH. SAW",         5 },
    {  8, "OSC B SH. TRIAN",       6 },
    {  9, "OSC B SH. PULSE",       7 },
    { 10, "OSC A PULSE WTH",       8 },
    { 11, "OSC B PULSE WTH",       9 },
    { 12, "OSC SYNC",             10 },
    { 13, "OSC B LOW FREQ",       11 },
    { 14, "OSC B KEYBOARD",       12 },
    { 15, "GLIDE RATE",           13 },
    { 16, "OSC A MIX",            14 },
    { 17, "OSC B MIX",            15 },
    { 18, "NOISE",                16 },
    { 19, "FILTER CUTOFF",        17 },
    { 20, "FILTER RESONANCE ",    18 },
    { 21, "FILTER FLT KEYBOARD",  19 },
    { 22, "FILTER REV",           20 },
    { 23, "LFO FREQUENCY",        21 },
    { 24, "LFO INIT AMNT",        22 },
    { 25, "LFO SHAPE SAW",        23 },
    { 26, "LFO SHAPE TRI",        24 },
    { 27, "LFO SHAPE SQR",        25 },
    { 28, "WHEEL SRC MIX",        26 },
    { 29, "WHEEL FREQ A",         27 },
    { 30, "WHEEL FREQ B",         28 },
    { 31, "WHEEL PW A",           29 },
    { 32, "WHEEL PW B",           30 },
    { 33, "WHEEL FILTER",         31 },
    { 34, "POLY FILT AMT",        32 },
    { 35, "POLY OSC B",           33 },
    { 36, "POLY FREQ A",          34 },
    { 37, "POLY PW A",            35 },
    { 38, "POLY FILTER",          36 },
    { 39, "VINTAGE",              37 },
    { 40, "AFTCH  FILTER",        38 },
    { 41, "AFTCH LFO",            39 },
    { 42, "FILTER ENV AMNT",      40 },
    { 43, "VELOCITY FILTER",      41 },
    { 44, "VELOCITY AMP",         42 },
    { 45, "FILTER ATTACK",        43 },
    { 46, "AMP ATTACK",           44 },
    { 47, "FILTER DECAY",         45 },
    { 48, "AMP DECAY",            46 },
    { 49, "FILTER SUSTAIN",       47 },
    { 50, "AMP SUSTAIN",          48 },
    { 51, "FILTER RELEASE",       49 },
    { 52, "AMP RELEASE",          50 },
    { 53, "RELEASE SW",           51 },
    { 54, "UNISON",               52 },
    { 55, "VOICE COUNT",          53 },
    { 56, "DETUNE",               54 },
    { 57, "P. B. RANGE",          86 },
    { 58, "UNISON ASSIGN",        87 },
};

// Where and how one program byte's control is drawn, in the same units as the section rectangles.
struct ControlLayoutRow
{
    int byte;
    // A ControlKind code. Rows with -1 (none) still carry a position and size; byte 53, for
    // example, has 0, -32 and a 36 by 36 box.
    juce::int16 kind;
    juce::int16 x;
    // Example: byte 3 is a push switch at 116, 29 in section 1, whose rectangle starts at 351, 26,
    // so at zoom 1 it sits at 467, 55.
    juce::int16 y;
    juce::int16 width;
    juce::int16 height;
};

// One row per program byte; x and y are relative to the rectangle of the byte's panel section.
constexpr ControlLayoutRow controlLayoutRows[] =
{
//   byte  kind     x     y   width height
    {   0,    3,   25,   12,  66,  60 },
    {   1,    3,   25,   12,  66,  60 },
    {   2,    3,  110,   12,  66,  60 },
    {   3,  103,  116,   29,  26,  35 },
    {   4,  103,  164,   29,  26,  35 },
    {   5,  103,  199,   29,  26,  35 },
    {   6,  103,  247,   29,  26,  35 },
    {   7,  103,  295,   29,  26,  35 },
    {   8,    3,  218,   12,  66,  60 },
    {   9,    3,  349,   12,  66,  60 },
    {  10,  103,  308,   29,  26,  35 },
    {  11,  103,  440,   29,  26,  35 },
    {  12,  103,  488,   29,  26,  35 },
    {  13,    3,   25,   12,  66,  60 },
    {  14,    3,   25,   12,  66,  60 },
    {  15,    3,  110,   12,  66,  60 },
    {  16,    3,  195,   12,  66,  60 },
    {  17,    3,   79,   12,  66,  60 },
    {  18,    3,  164,   12,  66,  60 },
    {  19,  111,  338,   29,  26,  35 },
    {  20,  110,   26,   29,  26,  35 },
    {  21,    3,  103,   12,  66,  60 },
    {  22,    3,   20,   12,  66,  60 },
    {  23,  103,  193,   29,  26,  35 },
    {  24,  103,  241,   29,  26,  35 },
    {  25,  103,  289,   29,  26,  35 },
    {  26,    3,   20,   12,  66,  60 },
    {  27,  103,   97,   29,  26,  35 },
    {  28,  103,  145,   29,  26,  35 },
    {  29,  103,  193,   29,  26,  35 },
    {  30,  103,  241,   29,  26,  35 },
    {  31,  103,  289,   29,  26,  35 },
    {  32,    3,   20,   12,  66,  60 },
    {  33,    3,  103,   12,  66,  60 },
    {  34,  103,  193,   29,  26,  35 },
    {  35,  103,  241,   29,  26,  35 },
    {  36,  103,  289,   29,  26,  35 },
    {  37,    3,   20,   12,  66,  60 },
    {  38,  102,  104,   29,  13,  35 },
    {  39,  104,  118,   29,  13,  35 },
    {  40,    3,  248,   12,  66,  60 },
    {  41,  102,   22,   29,  13,  35 },
    {  42,  104,   36,   29,  13,  35 },
    {  43,    3,   38,   12,  66,  60 },
    {  44,    3,   34,   12,  66,  60 },
    {  45,    3,  122,   12,  66,  60 },
    {  46,    3,  118,   12,  66,  60 },
    {  47,    3,  206,   12,  66,  60 },
    {  48,    3,  202,   12,  66,  60 },
    {  49,    3,  290,   12,  66,  60 },
    {  50,    3,  286,   12,  66,  60 },
    {  51,  103,   52,   29,  26,  35 },
    {  52,  103,   17,   29,  26,  35 },
    {  53,   -1,    0,  -32,  36,  36 },
    {  54,   -1,    0,  -32,  36,  36 },
    {  55,   -1,    0,  -32,  36,  36 },
    {  56,   -1,    0,  -32,  36,  36 },
    {  57,   -1,    0,  -32,  36,  36 },
    {  58,   -1,    0,  -32,  36,  36 },
    {  59,   -1,    0,  -32,  36,  36 },
    {  60,   -1,    0,  -32,  36,  36 },
    {  61,   -1,    0,  -32,  36,  36 },
    {  62,   -1,    0,  -32,  36,  36 },
    {  63,   -1,    0,  -16,   0,   0 },
    {  64,   -1,    0,  -16,   0,   0 },
    {  65,   -1,    0,  -16,   0,   0 },
    {  66,   -1,    0,  -16,   0,   0 },
    {  67,   -1,    0,  -16,   0,   0 },
    {  68,   -1,    0,  -16,   0,   0 },
    {  69,   -1,    0,  -16,   0,   0 },
    {  70,   -1,    0,  -16,   0,   0 },
    {  71,   -1,    0,  -16,   0,   0 },
    {  72,   -1,    0,  -16,   0,   0 },
    {  73,   -1,    0,  -16,   0,   0 },
    {  74,   -1,    0,  -16,   0,   0 },
    {  75,   -1,    0,  -16,   0,   0 },
    {  76,   -1,    0,  -16,   0,   0 },
    {  77,   -1,    0,  -16,   0,   0 },
    {  78,   -1,    0,  -16,   0,   0 },
    {  79,   -1,    0,  -16,   0,   0 },
    {  80,   -1,    0,  -16,   0,   0 },
    {  81,   -1,    0,  -16,   0,   0 },
    {  82,   -1,    0,  -16,   0,   0 },
    {  83,   -1,    0,  -16,   0,   0 },
    {  84,   -1,    0,  -16,   0,   0 },
    {  85,  103,  438,   29,  26,  35 },
    {  86,   -1,    0,  -32,  36,  36 },
    {  87,   -1,    0,  -32,  36,  36 },
    {  88,   -1,    0,  -16,   0,   0 },
    {  89,    3,  160,   12,  66,  60 },
    {  90,   -1,    0,  -32,  36,  36 },
    {  91,   -1,    0,  -32,  36,  36 },
    {  92,   -1,    0,  -32,  36,  36 },
    {  93,   -1,    0,  -32,  36,  36 },
    {  94,   -1,    0,  -16,   0,   0 },
    {  95,   -1,    0,  -16,   0,   0 },
    {  96,   -1,    0,  -16,   0,   0 },
    {  97,   -1,    0,  -16,   0,   0 },
    {  98,   -1,    0,  -16,   0,   0 },
    {  99,   -1,    0,  -16,   0,   0 },
    { 100,   -1,    0,  -16,   0,   0 },
    { 101,   -1,    0,  -16,   0,   0 },
    { 102,   -1,    0,  -16,   0,   0 },
    { 103,   -1,    0,  -16,   0,   0 },
    { 104,   -1,    0,  -16,   0,   0 },
    { 105,   -1,    0,  -16,   0,   0 },
    { 106,   -1,    0,  -16,   0,   0 },
    { 107,   -1,    0,  -16,   0,   0 },
    { 108,   -1,    0,  -16,   0,   0 },
    { 109,   -1,    0,  -16,   0,   0 },
    { 110,   -1,    0,  -16,   0,   0 },
    { 111,   -1,    0,  -16,   0,   0 },
    { 112,   -1,    0,  -16,   0,   0 },
    { 113,   -1,    0,  -16,   0,   0 },
    { 114,   -1,    0,  -16,   0,   0 },
    { 115,   -1,    0,  -16,   0,   0 },
    { 116,   -1,    0,  -16,   0,   0 },
    { 117,   -1,    0,  -16,   0,   0 },
    { 118,   -1,    0,  -16,   0,   0 },
    { 119,   -1,    0,  -16,   0,   0 },
    { 120,   -1,    0,  -16,   0,   0 },
    { 121,   -1,    0,  -16,   0,   0 },
    { 122,   -1,    0,  -16,   0,   0 },
    { 123,   -1,    0,  -16,   0,   0 },
    { 124,   -1,    0,  -16,   0,   0 },
    { 125,   -1,    0,  -16,   0,   0 },
    { 126,   -1,    0,  -16,   0,   0 },
    { 127,   -1,    0,  -16,   0,   0 },
};

// One panel section's rectangle, keyed by its PanelSection code.
struct SectionRow
{
    // Used as the index into the section arrays, which hold numSections entries.
    int section;
    int x;
    int y;
    int width;
    int height;
};

// Sections 1..16 of the panel at zoom 1; every other section rectangle is all zero.
constexpr SectionRow sectionRows[] =
{
//  section   x      y   width height
    {  1,   351,   26,  355,  96 },
    {  2,   351,  122,  535,  96 },
    {  3,  1375,  122,  365,  96 },
    {  4,   711,   26,  282,  96 },
    {  5,    10,   26,  344,  96 },
    {  6,    10,  218,  344,  96 },
    {  7,    10,  122,  344,  96 },
    {  8,   351,  218,  101,  96 },
    {  9,   457,  218,   62,  96 },
    { 10,   891,  122,  102,  96 },
    { 11,   993,   26,  580,  96 },
    { 12,   993,  122,  390,  96 },
    { 13,  1375,  218,  365,  96 },
    { 14,  1575,   26,  165,  96 },
    { 15,   519,  218,  856,  96 },
    { 16, -1375,   26,  200,  96 },
};

// Each table is indexed by its first column; this keeps a row from slipping out of place.
template <typename Row, size_t n>
constexpr bool rowsAreInOrder (const Row (&rows)[n], int Row::*key, int first)
{
    // Reads each row's key through the member pointer and compares it with first + i; the first
    // mismatch fails. Example: if the row for byte 5 were missing, position 5 would hold byte 6,
    // and 6 != 0 + 5 returns false.
    for (size_t i = 0; i < n; ++i)
        if (rows[i].*key != first + (int) i)
            return false;

    return true;
}

// Each check fails the build, not the run. The size comparison catches a row missing or added at
// the end; the order check catches one missing, doubled or swapped in the middle.
static_assert (std::size (programByteRows) == ParamTables::numProgramBytes
               && rowsAreInOrder (programByteRows, &ProgramByteRow::byte, 0));
static_assert (std::size (hostParameterRows) == ParamTables::numHostParameters
               && rowsAreInOrder (hostParameterRows, &HostParameterRow::index, 0));
static_assert (std::size (controlLayoutRows) == ParamTables::numProgramBytes
               && rowsAreInOrder (controlLayoutRows, &ControlLayoutRow::byte, 0));
// Only the order of sectionRows is checked, because the table covers sections 1..16 rather than
// all numSections entries.
static_assert (rowsAreInOrder (sectionRows, &SectionRow::section, 1));

// Leaves exactly size value-initialised (zero) elements. Clearing first keeps a second build from
// lengthening the array.
template <typename T>
void resetToZeros (juce::Array<T>& array, int size)
{
    array.clear();
    array.insertMultiple (0, T(), size);
}
} // namespace

ParamTables::~ParamTables() = default;

// Fills the per-byte description columns from programByteRows. The three zero-filled columns are
// written with set at each row's byte. Names and maxima are appended, and they land at their byte
// index only because the rows are in byte order, as checked above.
void ParamTables::buildProgramParameterTable()
{
    // The byte columns cover 256 entries so that any stored byte value can index them.
    resetToZeros (displayType, 256);
    resetToZeros (panelSection, 256);
    resetToZeros (minimumValue, 256);
    // These two columns are emptied rather than zero-filled, because the loop appends to them;
    // without the clear, a rebuild would place the new entries after the old ones.
    parameterNames.clear();
    maximumValue.clear();

    for (const auto& row : programByteRows)
    {
        // Unnamed rows add an empty string, which keeps exactly one name per byte.
        parameterNames.add (row.name);
        // Entries 128..255 keep the zeros from resetToZeros: display number, no panel section,
        // minimum 0.
        displayType.set (row.byte, row.display);
        // Example: byte 53 gets panel section 9 (unison) and display 20 (voiceCount), with maximum
        // 6.
        panelSection.set (row.byte, row.section);
        minimumValue.set (row.byte, row.minimum);
        // Stored as a float, so the 399 at index 100 is kept exactly.
        maximumValue.add (row.maximum);
    }
}

// Builds the host's parameter names and both directions of the host-index-to-program-byte map from
// hostParameterRows.
void ParamTables::buildHostParameterList()
{
    // Both maps are zero-filled to 256 entries so that any byte value can index them; an index
    // without a row reads 0.
    resetToZeros (byteOfHostIndex, 256);
    resetToZeros (hostIndexOfByte, 256);
    // Names are appended, so index i holds the name of host parameter i.
    hostParameterNames.clear();

    for (const auto& row : hostParameterRows)
    {
        hostParameterNames.add (row.name);
        // Example: row 1 sets byteOfHostIndex[1] = 89 and hostIndexOfByte[89] = 1, linking VOLUME
        // both ways.
        byteOfHostIndex.set (row.index, (juce::uint8) row.programByte);
        // Each programByte appears only once in the table, so no row overwrites another's entry in
        // hostIndexOfByte.
        hostIndexOfByte.set (row.programByte, (juce::uint8) row.index);
    }
}

void ParamTables::buildNrpnMaps()
{
    // Cleared rather than zero-filled because the loop appends. Bytes 100..127 get no entry, and
    // operator[] there yields 0.
    nrpnOfByte.clear();
    byteOfNrpn.clear();

    // Appending n at position n yields the identity in both directions.
    for (int n = 0; n < numNrpnEntries; ++n)
    {
        nrpnOfByte.add ((juce::int16) n);
        byteOfNrpn.add ((juce::int16) n);
    }
}

void ParamTables::buildControlLayoutTable()
{
    // All five columns are juce::Array<juce::int16>, which lets them share one braced list of
    // pointers. Each is emptied because the loop below appends to it.
    for (auto* column : { &controlKind, &controlX, &controlY, &controlWidth, &controlHeight })
        column->clear();

    for (const auto& row : controlLayoutRows)
    {
        // Appended in row order, so index i holds the values for program byte i, as the
        // static_assert guarantees.
        controlKind.add (row.kind);
        controlX.add (row.x);
        controlY.add (row.y);
        controlWidth.add (row.width);
        controlHeight.add (row.height);
    }
}

void ParamTables::buildSectionGeometry()
{
    // The four columns share the type juce::Array<int>. Each is refilled with numSections zeros,
    // so section 0 (none) and every section without a row keep a zero rectangle.
    for (auto* column : { &sectionX, &sectionY, &sectionWidth, &sectionHeight })
        resetToZeros (*column, numSections);

    // The rows cover sections 1..16. Sections 17 and 18, used by bytes 86 and 90..93 and by bytes
    // 55..62, keep zero rectangles, and those bytes' layout rows are kind -1.
    for (const auto& row : sectionRows)
    {
        // set writes at the section code; section 3, for example, gets x 1375, y 122, width 365
        // and height 96.
        sectionX.set (row.section, row.x);
        sectionY.set (row.section, row.y);
        sectionWidth.set (row.section, row.width);
        sectionHeight.set (row.section, row.height);
    }
}
