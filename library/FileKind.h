#pragma once

// The file kinds of the file helper's dialogs: each picks a title and wildcard patterns. Kinds
// below 100 go with open dialogs; a save kind is its open kind plus 100.
struct FileKind
{
    enum : int
    {
        singleProgram = 1,          // "*.p5_p", "*.syx"
        programGroup = 3,           // "*.p5_b", "*.syx"
        programLibrary = 4,         // "*.p5_l", "*.p5_b"
        presetBank = 10,            // "*.fxb"
        preset = 11,                // "*.fxp"
        saveSingleProgram = 101,    // "*.p5_p", "*.syx"
        saveProgramGroup = 103,     // "*.p5_b", "*.syx"
        saveProgramLibrary = 104,   // "*.p5_l"
        savePresetBank = 110,       // "*.fxb"
        savePreset = 111            // "*.fxp"
    };
};
