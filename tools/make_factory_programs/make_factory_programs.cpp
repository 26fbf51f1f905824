// Writes the compiled-in factory programs: the start marker, five groups of 40 programs of 128
// bytes, the end marker. Every program starts from a neutral base, takes the settings of a voice
// family (bass, pad, brass, ...) and then its own distinctive settings. Every byte is checked
// against the parameter table's range before anything is written, so a slip in a sound fails the
// run instead of producing a program the panel would clamp.
//
// Usage: make_factory_programs <output file>

#include "model/ParamTables.h"
#include "model/ProgramConstants.h"
#include "model/ProgramName.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
// Program bytes, by what they do.
enum Param : int
{
    // Each enumerator is the index of one byte in Program::bytes, so a Setting such as { cutoff,
    // 60 } means "store 60 in byte 17". Bytes not named here, such as the name and category areas,
    // are reached through nameOffset and categoryOffset from the headers instead.
    aFreq = 0, bFreq = 1, bFine = 2,
    aSaw = 3, aPulse = 4, bSaw = 5, bTri = 6, bPulse = 7,
    aPw = 8, bPw = 9, sync = 10, bLowFreq = 11, bKeyboard = 12,
    glide = 13,
    mixA = 14, mixB = 15, noise = 16,
    cutoff = 17, reso = 18, fKeyboard = 19, fRev = 20,
    lfoRate = 21, lfoAmount = 22, lfoSaw = 23, lfoTri = 24, lfoSquare = 25,
    wheelMix = 26, wheelFreqA = 27, wheelFreqB = 28, wheelPwA = 29, wheelPwB = 30, wheelFilter = 31,
    pmFilterEnv = 32, pmOscB = 33, pmFreqA = 34, pmPwA = 35, pmFilter = 36,
    vintage = 37,
    atFilter = 38, atLfo = 39,
    envAmount = 40,
    velFilter = 41, velAmp = 42,
    fAttack = 43, aAttack = 44, fDecay = 45, aDecay = 46, fSustain = 47, aSustain = 48, fRelease = 49, aRelease = 50,
    releaseSwitch = 51, unison = 52, voices = 53, detune = 54,
    // Only note1 has an explicit value, so note2 to note8 take 56 to 62 in order. baseProgram's
    // loop from note1 to note8 depends on these eight bytes being consecutive.
    note1 = 55, note2, note3, note4, note5, note6, note7, note8,
    // The numbering jumps from note8 (62) to qComp (85) and skips 88. The bytes in those gaps get
    // no name here and keep whatever baseProgram or the zero initialisation gives them.
    qComp = 85, bendRange = 86, unisonAssign = 87, volume = 89,
    linkedHigh = 90, linkedLow = 91, splitPoint = 92
};

// Indices into categoryNames.
enum Category : int
{
    // The enumerator is stored as it stands in the category byte and used to index perCategory and
    // categoryNames. The order must therefore match categoryNames, starting with NotAssigned at 0.
    NotAssigned, Keys, Synth, Pads, Organs, Strings, Lead, Sync, Bass, BrightBass,
    SubBass, Vox, Brass, Harmonics, Percussion, SoundFX, User1, User2, User3, User4
};

// Oscillator pitch runs in half-semitone steps: 24 to the octave.
constexpr int octave = 24;
// Fourteen half-semitone steps make seven semitones. For example, 2 * octave + fifth is 48 + 14 =
// 62, which puts oscillator B a fifth above A's base setting of 48.
constexpr int fifth = 14;
// baseProgram writes this to bFine. The families then write values just above it, from 61 in bass
// to 67 in one pad, instead of the centre itself.
constexpr int fineCentre = 60;
// Used only as the voices value of "Chord Memory Hit", the one patch that also fills the chord
// note bytes.
constexpr int voiceCountChord = 6;
// baseProgram writes this into all eight chord note slots. Only "Chord Memory Hit" replaces four
// of them, with 60, 64, 67 and 71.
constexpr int noNote = 127;

// One byte assignment, given as a byte index and a value. The value is kept as int so that a
// mistake out of range survives until checkPatch sees it. It is narrowed to uint8_t only in
// toBytes.
struct Setting
{
    int byte;
    int value;
};

// A program under construction. Its bytes are held as int rather than uint8_t, so a value such as
// 300 is reported by checkPatch instead of silently wrapping before the check.
struct Program
{
    // The empty braces zero every byte. Any byte that no base, family or patch setting touches is
    // therefore 0. This includes the program number byte, which checkPatch requires to stay 0.
    std::array<int, programSize> bytes {};

    // Settings are applied in list order, so a later entry for the same byte replaces an earlier
    // one. Indices are used without bounds checking, so callers must pass byte indices below
    // programSize.
    void set (std::initializer_list<Setting> settings)
    {
        for (const auto& s : settings)
            bytes[(size_t) s.byte] = s.value;
    }
};

using Voice = void (*) (Program&);

// A plain, playable starting point: one sawtooth through an open filter, organ-like envelopes.
Program baseProgram()
{
    // The returned program is copied and then refined by a family function and the patch's own
    // settings in programOf. Every value here is therefore only a default.
    Program p;
    // With octave at 24, both oscillators start at 48 and sound in unison. A is mixed at 100 and B
    // not at all, because mixB is left at 0, so the base sounds as a single sawtooth.
    p.set ({ { aFreq, 2 * octave }, { bFreq, 2 * octave }, { bFine, fineCentre },
             { aSaw, 1 }, { bSaw, 1 }, { aPw, 60 }, { bPw, 60 }, { bKeyboard, 1 },
             { mixA, 100 },
             { cutoff, 120 }, { fKeyboard, 1 },
             { lfoRate, 60 }, { lfoTri, 1 }, { wheelFreqA, 1 }, { wheelFreqB, 1 },
             { vintage, 12 },
             { fDecay, 60 }, { aDecay, 60 }, { fSustain, 120 }, { aSustain, 120 }, { fRelease, 20 }, { aRelease, 20 },
             { releaseSwitch, 1 }, { detune, 30 },
             { bendRange, 2 }, { volume, 100 } });

    // Fills all eight chord note slots, note1 through note8 inclusive, with noNote.
    for (int n = note1; n <= note8; ++n)
        p.bytes[(size_t) n] = noNote;

    // Writes 20 spaces into the name area. The range check in checkPatch then sees spaces there
    // rather than zeros, because the real name is written only later in toBytes, after checking.
    // The name itself is validated separately by length and character range.
    for (int i = nameOffset; i < nameOffset + 20; ++i)
        p.bytes[(size_t) i] = ' ';

    return p;
}

// ---- Voice families -------------------------------------------------------------------------

void plain (Program&) {}

// Adds oscillator B at mix 90 with a slight detune (bFine 62 against the centre of 60). It also
// closes the filter to 60 and lets the envelope open it. The result is the common starting point
// for the Synth category.
void polySynth (Program& p)
{
    p.set ({ { bFine, 62 }, { mixB, 90 }, { cutoff, 60 }, { reso, 20 }, { envAmount, 50 },
             { fDecay, 60 }, { fSustain, 50 }, { fRelease, 35 }, { aSustain, 110 }, { aRelease, 35 } });
}

// Drops both oscillators an octave, from 48 to 24. B becomes a 50-width pulse, and the filter is
// set low with a short, deep envelope. brightBass builds on this.
void bass (Program& p)
{
    p.set ({ { aFreq, octave }, { bFreq, octave }, { bFine, 61 }, { bSaw, 0 }, { bPulse, 1 }, { bPw, 50 },
             { mixA, 110 }, { mixB, 100 }, { cutoff, 28 }, { reso, 25 }, { envAmount, 65 },
             { fDecay, 42 }, { fSustain, 18 }, { fRelease, 12 }, { aSustain, 110 }, { aRelease, 10 } });
}

// Calls bass first, so its settings are the base and the values below override them. For example,
// reso goes from 25 in bass to 70 here. Swapping the two steps would let bass undo this voice.
void brightBass (Program& p)
{
    // Must come before the set call below, which depends on overriding the bass values rather than
    // being overridden by them.
    bass (p);
    p.set ({ { cutoff, 38 }, { reso, 70 }, { envAmount, 92 }, { fDecay, 34 }, { fSustain, 8 }, { velFilter, 1 } });
}

// Puts B one octave below A (bFreq 0 against aFreq 24). A becomes a pulse and B a triangle, with B
// mixed louder at 120 against 70 and the filter nearly closed at 22.
void subBass (Program& p)
{
    p.set ({ { aFreq, octave }, { bFreq, 0 }, { aSaw, 0 }, { aPulse, 1 }, { bSaw, 0 }, { bTri, 1 },
             { mixA, 70 }, { mixB, 120 }, { cutoff, 22 }, { envAmount, 25 },
             { fDecay, 50 }, { fSustain, 40 }, { fRelease, 10 }, { aRelease, 10 }, { vintage, 5 } });
}

// A monophonic-style lead with glide at 12. It also raises filter keyboard tracking to 2 and gives
// both envelopes short attacks, so the filter opens slightly behind the note.
void lead (Program& p)
{
    p.set ({ { bFine, 63 }, { mixA, 110 }, { mixB, 100 }, { cutoff, 55 }, { reso, 35 }, { fKeyboard, 2 },
             { envAmount, 45 }, { fAttack, 5 }, { fDecay, 55 }, { fSustain, 70 }, { fRelease, 25 },
             { aAttack, 2 }, { aRelease, 25 }, { glide, 12 }, { lfoRate, 72 } });
}

// Long attacks, decays and releases of 70 to 85 on both envelopes give the slow swell. vintage 30
// and a wider B detune (bFine 64) add movement.
void pad (Program& p)
{
    p.set ({ { bFine, 64 }, { mixA, 90 }, { mixB, 90 }, { cutoff, 50 }, { reso, 15 }, { envAmount, 30 },
             { fAttack, 70 }, { fDecay, 80 }, { fSustain, 80 }, { fRelease, 80 },
             { aAttack, 70 }, { aDecay, 80 }, { aRelease, 85 }, { lfoRate, 30 }, { vintage, 30 } });
}

// Similar in shape to pad but with faster attacks of 40 to 45 and a brighter cutoff of 68.
// aSustain is 115, so notes hold close to full level.
void strings (Program& p)
{
    p.set ({ { bFine, 63 }, { mixB, 95 }, { cutoff, 68 }, { reso, 5 }, { fKeyboard, 2 }, { envAmount, 20 },
             { fAttack, 40 }, { fDecay, 70 }, { fSustain, 90 }, { fRelease, 60 },
             { aAttack, 45 }, { aDecay, 70 }, { aSustain, 115 }, { aRelease, 62 }, { lfoRate, 68 }, { vintage, 25 } });
}

// A strong filter envelope (envAmount 72) on a low cutoff of 32 with a filter attack of 28
// produces the swelling bite. velFilter 1 makes that bite respond to velocity.
void brass (Program& p)
{
    p.set ({ { bFine, 62 }, { mixA, 110 }, { mixB, 100 }, { cutoff, 32 }, { reso, 10 }, { fKeyboard, 2 },
             { envAmount, 72 }, { fAttack, 28 }, { fDecay, 55 }, { fSustain, 60 }, { fRelease, 30 },
             { aAttack, 12 }, { aSustain, 115 }, { aRelease, 28 }, { velFilter, 1 }, { lfoRate, 70 } });
}

// Moves B an octave above A (72 against the base 48). aSustain 0 makes every note decay away even
// while held. Both velocity switches are on.
void keys (Program& p)
{
    p.set ({ { aSaw, 0 }, { aPulse, 1 }, { aPw, 50 }, { bSaw, 0 }, { bTri, 1 }, { bFreq, 3 * octave },
             { mixB, 60 }, { cutoff, 45 }, { reso, 5 }, { fKeyboard, 2 }, { envAmount, 55 },
             { fDecay, 62 }, { fSustain, 15 }, { fRelease, 40 }, { aDecay, 75 }, { aSustain, 0 }, { aRelease, 45 },
             { velFilter, 1 }, { velAmp, 1 } });
}

// Zero decay on both envelopes, with base sustains of 120, holds notes at a steady level for as
// long as keys are held. B sits an octave above A, and both are pulses.
void organ (Program& p)
{
    p.set ({ { aSaw, 0 }, { aPulse, 1 }, { bSaw, 0 }, { bPulse, 1 }, { bFreq, 3 * octave },
             { mixB, 85 }, { cutoff, 85 }, { fKeyboard, 2 },
             { fDecay, 0 }, { fRelease, 5 }, { aDecay, 0 }, { aRelease, 6 }, { lfoRate, 80 }, { vintage, 8 } });
}

// Oscillator A locked to B; the filter envelope sweeps A's pitch through the poly mod.
void syncVoice (Program& p)
{
    // aFreq 60 puts A twelve half-semitone steps, or six semitones, above B's base 48. Through
    // pmFilterEnv 70 with pmFreqA on, the filter envelope also moves A's pitch while it stays
    // synced.
    p.set ({ { sync, 1 }, { aFreq, 2 * octave + 12 }, { bSaw, 0 }, { mixA, 115 }, { cutoff, 70 }, { reso, 20 },
             { fKeyboard, 2 }, { envAmount, 30 }, { pmFilterEnv, 70 }, { pmFreqA, 1 },
             { fDecay, 65 }, { fSustain, 40 }, { fRelease, 30 }, { aRelease, 25 } });
}

void vox (Program& p)
{
    // A narrow pulse on A (aPw 30) into a fairly resonant filter (reso 60) with a little LFO depth
    // gives the vocal colour. vintage 30 adds drift.
    p.set ({ { aSaw, 0 }, { aPulse, 1 }, { aPw, 30 }, { bFine, 62 }, { mixB, 70 }, { cutoff, 48 }, { reso, 60 },
             { fKeyboard, 2 }, { envAmount, 25 }, { fAttack, 35 }, { fSustain, 60 }, { fRelease, 45 },
             { aAttack, 30 }, { aSustain, 110 }, { aRelease, 45 }, { lfoRate, 66 }, { lfoAmount, 8 }, { vintage, 30 } });
}

// Oscillator B modulates A's pitch at audio rate for inharmonic, bell-like spectra.
void bell (Program& p)
{
    // B sits at 79, which is 31 half-semitone steps above A's 48, so the ratio is not a whole
    // octave. mixB 0 keeps B silent, so it is heard only through pmOscB modulating A. Both
    // amplitude and filter sustain are 0, so every note rings out and fades.
    p.set ({ { aSaw, 0 }, { aPulse, 1 }, { bSaw, 0 }, { bTri, 1 }, { bFreq, 3 * octave + 7 },
             { pmOscB, 55 }, { pmFreqA, 1 }, { mixB, 0 }, { cutoff, 80 }, { reso, 10 }, { fKeyboard, 2 },
             { envAmount, 30 }, { fDecay, 80 }, { fSustain, 0 }, { fRelease, 70 },
             { aDecay, 90 }, { aSustain, 0 }, { aRelease, 75 }, { velAmp, 1 } });
}

void percussion (Program& p)
{
    // mixA 0 leaves noise at 110 as the only audible source. A patch must raise mixA or mixB to
    // add tone, as "Cowbell Ping" and "Teak Block" do. Both sustains are 0, so sounds decay while
    // keys are held.
    p.set ({ { noise, 110 }, { mixA, 0 }, { cutoff, 60 }, { reso, 40 }, { envAmount, 60 },
             { fDecay, 30 }, { fSustain, 0 }, { fRelease, 20 }, { aDecay, 35 }, { aSustain, 0 }, { aRelease, 20 },
             { velAmp, 1 } });
}

// Oscillator B runs as a slow, free-running modulator of A's pitch.
void effect (Program& p)
{
    // bLowFreq 1 with bKeyboard 0 turns B into a fixed-rate modulator that ignores the keyboard.
    // pmOscB 70 routes it to A's pitch, and bendRange 12 widens the pitch bend.
    p.set ({ { bLowFreq, 1 }, { bKeyboard, 0 }, { bSaw, 0 }, { bTri, 1 }, { bFreq, 30 },
             { pmOscB, 70 }, { pmFreqA, 1 }, { cutoff, 70 }, { reso, 60 }, { envAmount, 20 },
             { fRelease, 70 }, { aRelease, 70 }, { bendRange, 12 } });
}

// One factory sound. programOf turns it into bytes, and checkPatch and main validate its name,
// category and settings.
struct Patch
{
    // The text the instrument displays. It must be 1 to nameLength printable ASCII characters and
    // unique across all patches, matched by exact string comparison.
    const char* name;
    // A Category value written into the category byte. Values outside 0 to categoryCount - 1 are
    // rejected.
    int category;
    // Called on the base program before settings are applied. The family therefore provides
    // defaults that settings can override, never the reverse.
    Voice voice;
    // Applied last in list order. An entry here always wins over both the base and the family, and
    // a later duplicate beats an earlier one.
    std::vector<Setting> settings;
};

// The 200 factory programs in slot order: group 1 slot 1 first. Each bank of eight mixes families
// so that every group can be auditioned on its own.
const std::vector<Patch> patches =
{
    // ---- Group 1 --------------------------------------------------------------------------
    { "Amber Horizon",    Pads,        pad,        { { wheelPwA, 1 }, { aPulse, 1 }, { lfoAmount, 18 } } },
    { "Iron Pulse Bass",  Bass,        bass,       { { bPw, 35 }, { reso, 35 }, { fDecay, 38 } } },
    { "Glass Lantern",    Keys,        keys,       { { bFreq, 3 * octave + fifth }, { mixB, 45 }, { aRelease, 60 } } },
    { "Copper Fanfare",   Brass,       brass,      { { fAttack, 22 }, { envAmount, 80 }, { cutoff, 36 } } },
    { "Solar Wire",       Lead,        lead,       { { aPulse, 1 }, { aPw, 40 }, { reso, 45 }, { glide, 18 } } },
    { "Velvet Section",   Strings,     strings,    { { wheelPwA, 0 }, { fRev, 1 } } },
    { "Razor Sync",       Sync,        syncVoice,  { { pmFilterEnv, 85 }, { fDecay, 55 } } },
    { "Neon Poly",        Synth,       polySynth,  { { bFreq, 2 * octave + fifth }, { envAmount, 62 } } },

    { "Deep Current",     SubBass,     subBass,    { { cutoff, 18 }, { glide, 10 } } },
    { "Morning Haze",     Pads,        pad,        { { noise, 20 }, { cutoff, 44 }, { fAttack, 90 }, { aAttack, 85 } } },
    { "Chrome Whistle",   Lead,        lead,       { { bSaw, 0 }, { bTri, 1 }, { bFreq, 3 * octave }, { cutoff, 70 },
                                                     { reso, 20 } } },
    { "Felt Upright",     Keys,        keys,       { { cutoff, 38 }, { envAmount, 45 }, { aDecay, 85 }, { vintage, 22 } } },
    { "Brass Parade",     Brass,       brass,      { { unison, 1 }, { voices, 3 }, { detune, 25 } } },
    { "Chapel Pipes",     Organs,      organ,      { { aPw, 60 }, { bPw, 60 }, { bFreq, 4 * octave }, { aAttack, 8 },
                                                     { aRelease, 30 } } },
    { "Rubber Snap",      BrightBass,  brightBass, { { fDecay, 28 }, { reso, 80 } } },
    { "Thunder Sheet",    SoundFX,     effect,     { { noise, 120 }, { mixA, 40 }, { cutoff, 40 }, { fAttack, 40 },
                                                     { aAttack, 30 }, { aRelease, 100 } } },

    { "Paper Choir",      Vox,         vox,        { { aPw, 22 }, { cutoff, 52 } } },
    { "Bell Garden",      Harmonics,   bell,       { { pmOscB, 48 }, { aRelease, 90 } } },
    { "Knuckle Kick",     Percussion,  percussion, { { noise, 0 }, { mixA, 0 }, { mixB, 120 }, { bSaw, 0 }, { bTri, 1 },
                                                     { bFreq, 0 }, { pmFilterEnv, 90 }, { pmFreqA, 1 }, { fDecay, 18 },
                                                     { aDecay, 25 }, { cutoff, 30 } } },
    { "Silk Threads",     Strings,     strings,    { { cutoff, 74 }, { aAttack, 55 }, { aRelease, 70 } } },
    { "Warm Saw Stack",   Synth,       polySynth,  { { bFine, 64 }, { cutoff, 52 }, { vintage, 30 } } },
    { "Heavy Unison",     Lead,        lead,       { { unison, 1 }, { voices, 5 }, { detune, 40 }, { glide, 20 } } },
    { "Street Cruiser",   Bass,        bass,       { { glide, 15 }, { cutoff, 24 }, { envAmount, 55 } } },
    { "Slow Tide",        Pads,        pad,        { { lfoRate, 18 }, { lfoAmount, 25 }, { wheelFilter, 1 },
                                                     { wheelFreqA, 0 }, { wheelFreqB, 0 } } },

    { "Tine Electric",    Keys,        keys,       { { bFreq, 4 * octave }, { mixB, 35 }, { aDecay, 90 },
                                                     { aRelease, 55 } } },
    { "Reed Harmonium",   Organs,      organ,      { { aSaw, 1 }, { aPulse, 0 }, { bPw, 30 }, { cutoff, 60 },
                                                     { aAttack, 15 } } },
    { "Arcing Sync",      Sync,        syncVoice,  { { fAttack, 60 }, { fDecay, 90 }, { aRelease, 40 } } },
    { "Horn Swell",       Brass,       brass,      { { fAttack, 55 }, { aAttack, 45 }, { envAmount, 60 } } },
    { "Chamber Violas",   Strings,     strings,    { { aFreq, octave }, { bFreq, octave }, { cutoff, 60 } } },
    { "Pluck Machine",    Synth,       polySynth,  { { fDecay, 35 }, { fSustain, 0 }, { aDecay, 45 }, { aSustain, 0 },
                                                     { aRelease, 30 } } },
    { "Quack Bass",       BrightBass,  brightBass, { { velFilter, 1 }, { fDecay, 40 }, { envAmount, 100 } } },
    { "Night Sky Dust",   SoundFX,     effect,     { { bFreq, 70 }, { pmOscB, 90 }, { pmFilter, 1 }, { aRelease, 110 } } },

    { "Dusty Vocals",     Vox,         vox,        { { noise, 15 }, { vintage, 60 } } },
    { "Sub Pressure",     SubBass,     subBass,    { { aPw, 40 }, { mixA, 90 }, { cutoff, 26 } } },
    { "Snare Burst",      Percussion,  percussion, { { mixB, 60 }, { bSaw, 0 }, { bTri, 1 }, { bFreq, octave + 4 },
                                                     { cutoff, 75 } } },
    { "Winter Frost",     Pads,        pad,        { { bSaw, 0 }, { bPulse, 1 }, { bPw, 40 }, { wheelPwB, 1 },
                                                     { lfoAmount, 20 } } },
    { "Singing Square",   Lead,        lead,       { { aSaw, 0 }, { aPulse, 1 }, { bSaw, 0 }, { bPulse, 1 },
                                                     { lfoAmount, 6 } } },
    { "Pinched Keys",     Keys,        keys,       { { aPw, 25 }, { reso, 40 }, { fDecay, 40 }, { aDecay, 60 } } },
    { "Metal Partials",   Harmonics,   bell,       { { bFreq, 2 * octave + 11 }, { pmOscB, 75 } } },
    { "Blank Canvas",     NotAssigned, plain,      {} },

    // ---- Group 2 --------------------------------------------------------------------------
    { "Night Drive",      Synth,       polySynth,  { { cutoff, 48 }, { reso, 40 }, { envAmount, 70 }, { fDecay, 50 } } },
    { "Distant Rumble",   Bass,        bass,       { { aPulse, 1 }, { bPw, 60 }, { envAmount, 75 } } },
    { "Aurora Drift",     Pads,        pad,        { { bFine, 66 }, { lfoRate, 22 }, { wheelPwA, 1 }, { aPulse, 1 },
                                                     { lfoAmount, 15 } } },
    { "Gilded Horns",     Brass,       brass,      { { reso, 18 }, { cutoff, 40 } } },
    { "Laser Pointer",    Lead,        lead,       { { reso, 70 }, { cutoff, 45 }, { envAmount, 65 } } },
    { "Bowed Ensemble",   Strings,     strings,    { { unison, 1 }, { voices, 2 }, { detune, 35 } } },
    { "Hard Sync Bite",   Sync,        syncVoice,  { { aFreq, 2 * octave + 20 }, { fDecay, 40 }, { reso, 35 } } },
    { "Rounded Hammers",  Keys,        keys,       { { aPw, 60 }, { cutoff, 50 }, { aDecay, 95 }, { aRelease, 40 } } },

    { "Floor Shaker",     SubBass,     subBass,    { { mixA, 0 }, { cutoff, 16 } } },
    { "Vaulted Choir",    Vox,         vox,        { { aAttack, 55 }, { unison, 1 }, { voices, 2 }, { detune, 20 } } },
    { "Brittle Bells",    Harmonics,   bell,       { { bFreq, 4 * octave + 3 }, { pmOscB, 40 }, { aDecay, 70 } } },
    { "Acid Spine",       BrightBass,  brightBass, { { bPulse, 0 }, { mixB, 0 }, { reso, 95 }, { glide, 12 } } },
    { "Rain Stick",       Percussion,  percussion, { { cutoff, 95 }, { reso, 20 }, { aDecay, 55 }, { fDecay, 55 } } },
    { "Drawbar Eight",    Organs,      organ,      { { bFreq, 2 * octave }, { aPw, 60 }, { bPw, 60 } } },
    { "Wind Tunnel",      SoundFX,     effect,     { { noise, 110 }, { mixA, 0 }, { wheelFilter, 1 }, { lfoRate, 20 },
                                                     { lfoAmount, 60 } } },
    { "Glass Aquarium",   Pads,        pad,        { { bFreq, 3 * octave }, { cutoff, 62 }, { reso, 30 } } },

    { "Tenor Bellows",    Brass,       brass,      { { aFreq, octave }, { bFreq, octave }, { envAmount, 68 } } },
    { "Bright Jab",       Synth,       polySynth,  { { fDecay, 30 }, { fSustain, 25 }, { envAmount, 80 },
                                                     { aRelease, 15 } } },
    { "Mono Glider",      Lead,        lead,       { { unison, 1 }, { voices, 0 }, { glide, 40 } } },
    { "Cello Grain",      Strings,     strings,    { { aFreq, octave }, { bFreq, octave }, { bPulse, 1 }, { bSaw, 0 },
                                                     { bPw, 40 }, { cutoff, 55 } } },
    { "Mellow Cellar",    Bass,        bass,       { { bPulse, 0 }, { bTri, 1 }, { reso, 10 }, { cutoff, 24 } } },
    { "Warble Keys",      Keys,        keys,       { { reso, 25 }, { cutoff, 42 }, { lfoRate, 55 }, { lfoAmount, 10 } } },
    { "Tangled Sync",     Sync,        syncVoice,  { { aSustain, 0 }, { aDecay, 70 }, { fDecay, 50 }, { velFilter, 1 } } },
    { "Vapour Trail",     Pads,        pad,        { { aRelease, 110 }, { fRelease, 105 }, { glide, 20 } } },

    { "Plucked Wire",     Harmonics,   bell,       { { bFreq, 3 * octave }, { pmOscB, 30 }, { aDecay, 55 },
                                                     { fDecay, 45 } } },
    { "Whisper Vox",      Vox,         vox,        { { noise, 30 }, { cutoff, 40 }, { reso, 70 } } },
    { "Cowbell Ping",     Percussion,  percussion, { { noise, 0 }, { mixA, 100 }, { aSaw, 0 }, { aPulse, 1 },
                                                     { aFreq, 3 * octave + 12 }, { mixB, 100 }, { bSaw, 0 },
                                                     { bPulse, 1 }, { bFreq, 4 * octave + 3 }, { cutoff, 80 } } },
    { "Sunday Organ",     Organs,      organ,      { { lfoAmount, 10 }, { wheelFreqA, 1 }, { aAttack, 4 } } },
    { "Stadium Anthem",   Lead,        lead,       { { bFreq, 2 * octave + fifth }, { unison, 1 }, { voices, 3 },
                                                     { detune, 30 } } },
    { "Sub Drone",        SubBass,     subBass,    { { aAttack, 30 }, { aRelease, 50 }, { cutoff, 20 } } },
    { "Saw Brass Duo",    Brass,       brass,      { { bFine, 64 }, { fAttack, 18 }, { aAttack, 8 } } },
    { "Tidal Sweep",      Synth,       polySynth,  { { fAttack, 65 }, { fDecay, 80 }, { envAmount, 70 }, { reso, 45 } } },

    { "Rubber Band",      BrightBass,  brightBass, { { glide, 18 }, { pmFilterEnv, 30 }, { pmFreqA, 1 } } },
    { "Shivering Bows",   Strings,     strings,    { { lfoSquare, 1 }, { lfoTri, 0 }, { lfoRate, 75 },
                                                     { wheelFilter, 1 } } },
    { "UFO Landing",      SoundFX,     effect,     { { bFreq, 50 }, { pmOscB, 100 }, { reso, 90 } } },
    { "Mallet Mist",      Pads,        pad,        { { fAttack, 0 }, { aAttack, 0 }, { fDecay, 85 }, { envAmount, 55 } } },
    { "Attic Toy Piano",  Keys,        keys,       { { aFreq, 3 * octave }, { bFreq, 4 * octave + 10 }, { aDecay, 55 } } },
    { "Nasal Oboe Lead",  Lead,        lead,       { { aSaw, 0 }, { aPulse, 1 }, { aPw, 15 }, { cutoff, 62 } } },
    { "Gravel Bass",      Bass,        bass,       { { vintage, 70 }, { noise, 15 }, { reso, 40 } } },
    { "Crowd Clap",       Percussion,  percussion, { { cutoff, 70 }, { reso, 30 }, { fDecay, 22 }, { aDecay, 28 },
                                                     { lfoSquare, 1 }, { lfoTri, 0 } } },

    // ---- Group 3 --------------------------------------------------------------------------
    { "Cloud Harbour",    Pads,        pad,        { { unison, 0 }, { bFine, 67 }, { lfoRate, 26 }, { wheelPwB, 1 } } },
    { "Thick as Thieves", Synth,       polySynth,  { { unison, 1 }, { voices, 4 }, { detune, 45 } } },
    { "Sawtooth Wall",    Strings,     strings,    { { cutoff, 80 }, { vintage, 40 }, { bFine, 65 } } },
    { "Brass Knuckles",   Brass,       brass,      { { fAttack, 10 }, { aAttack, 4 }, { fDecay, 45 } } },
    { "Saw Screamer",     Lead,        lead,       { { reso, 60 }, { envAmount, 70 }, { atFilter, 1 } } },
    { "Bottom Heavy",     Bass,        bass,       { { cutoff, 32 }, { reso, 45 } } },
    { "Sync Chime Tower", Sync,        syncVoice,  { { aDecay, 90 }, { aSustain, 0 }, { aRelease, 70 },
                                                     { pmFilterEnv, 50 } } },
    { "Hollow Keys",      Keys,        keys,       { { aPw, 20 }, { bTri, 0 }, { mixB, 0 }, { reso, 50 }, { aDecay, 50 } } },

    { "Cavern Bass",      SubBass,     subBass,    { { vintage, 25 }, { aRelease, 25 } } },
    { "Clockwork Voice",  Vox,         vox,        { { lfoSquare, 1 }, { lfoTri, 0 }, { lfoRate, 90 },
                                                     { wheelFilter, 1 } } },
    { "Temple Gong",      Harmonics,   bell,       { { bFreq, octave + 5 }, { pmOscB, 90 }, { aDecay, 110 },
                                                     { aRelease, 110 } } },
    { "Squelch",          BrightBass,  brightBass, { { reso, 100 }, { fDecay, 24 } } },
    { "Tom Drop",         Percussion,  percussion, { { noise, 20 }, { mixB, 120 }, { bSaw, 0 }, { bTri, 1 },
                                                     { bFreq, octave }, { pmFilterEnv, 60 }, { pmFreqA, 1 },
                                                     { fDecay, 35 }, { aDecay, 40 } } },
    { "Smoky Organ",      Organs,      organ,      { { cutoff, 55 }, { vintage, 35 }, { lfoAmount, 6 } } },
    { "Sci-Fi Alarm",     SoundFX,     effect,     { { lfoSquare, 1 }, { lfoTri, 0 }, { lfoRate, 40 },
                                                     { lfoAmount, 90 }, { pmOscB, 0 } } },
    { "Evening Ember",    Pads,        pad,        { { cutoff, 42 }, { envAmount, 40 } } },

    { "Forest Horn",      Brass,       brass,      { { cutoff, 26 }, { fAttack, 35 }, { aAttack, 25 }, { reso, 0 } } },
    { "Harp of Wires",    Synth,       polySynth,  { { aSaw, 0 }, { aPulse, 1 }, { aPw, 30 }, { fDecay, 45 },
                                                     { fSustain, 0 }, { aDecay, 70 }, { aSustain, 0 }, { aRelease, 70 } } },
    { "Kettle Whistle",   Lead,        lead,       { { aSaw, 0 }, { bSaw, 0 }, { bTri, 1 }, { mixA, 0 }, { mixB, 120 },
                                                     { cutoff, 80 } } },
    { "Octave Orchard",   Strings,     strings,    { { bFreq, 3 * octave } } },
    { "Plectrum Bass",    Bass,        bass,       { { fDecay, 30 }, { aDecay, 55 }, { aSustain, 60 }, { velFilter, 1 } } },
    { "Sunlit Keys",      Keys,        keys,       { { cutoff, 58 }, { envAmount, 62 } } },
    { "Ringmaster Sync",  Sync,        syncVoice,  { { aFreq, 3 * octave }, { pmOscB, 40 } } },
    { "Frozen Lake",      Pads,        pad,        { { aPulse, 1 }, { aSaw, 0 }, { aPw, 50 }, { wheelPwA, 1 },
                                                     { lfoAmount, 30 }, { cutoff, 58 } } },

    { "Bowl Resonance",   Harmonics,   bell,       { { bFreq, 3 * octave + 17 }, { pmOscB, 35 }, { reso, 50 } } },
    { "Throat Singer",    Vox,         vox,        { { aFreq, octave }, { bFreq, octave }, { reso, 85 }, { cutoff, 38 } } },
    { "Gravel Shaker",    Percussion,  percussion, { { cutoff, 110 }, { reso, 0 }, { fDecay, 15 }, { aDecay, 18 } } },
    { "Amp Stack Organ",  Organs,      organ,      { { aPw, 45 }, { vintage, 20 }, { cutoff, 95 } } },
    { "Long Slide Lead",  Lead,        lead,       { { glide, 55 } } },
    { "Sub Thump",        SubBass,     subBass,    { { aSustain, 0 }, { aDecay, 45 } } },
    { "Stab Brigade",     Brass,       brass,      { { aSustain, 0 }, { aDecay, 50 }, { fAttack, 5 } } },
    { "Resonant Lattice", Synth,       polySynth,  { { reso, 75 }, { cutoff, 40 } } },

    { "Dark Acid",        BrightBass,  brightBass, { { cutoff, 28 }, { fRev, 1 } } },
    { "Pizzicato Rain",   Strings,     strings,    { { fAttack, 0 }, { aAttack, 0 }, { fDecay, 32 }, { fSustain, 0 },
                                                     { aDecay, 38 }, { aSustain, 0 }, { aRelease, 30 } } },
    { "Siren Call",       SoundFX,     effect,     { { bFreq, 20 }, { pmOscB, 110 } } },
    { "Celestial Arc",    Pads,        pad,        { { bFreq, 2 * octave + fifth }, { cutoff, 60 } } },
    { "Courtly Pluck",    Keys,        keys,       { { aSaw, 1 }, { aPulse, 0 }, { bTri, 0 }, { bPulse, 1 },
                                                     { bPw, 25 }, { aDecay, 50 }, { cutoff, 60 } } },
    { "Wavering Lead",    Lead,        lead,       { { lfoAmount, 12 } } },
    { "Thumb Bass",       Bass,        bass,       { { bSaw, 1 }, { bPulse, 0 }, { aDecay, 50 }, { aSustain, 40 } } },
    { "Tin Hat",          Percussion,  percussion, { { noise, 120 }, { cutoff, 118 }, { reso, 60 }, { fDecay, 8 },
                                                     { aDecay, 10 } } },

    // ---- Group 4 --------------------------------------------------------------------------
    { "Soft Focus",       Pads,        pad,        { { cutoff, 38 }, { reso, 0 }, { vintage, 45 } } },
    { "Deep Bass Pulse",  Bass,        bass,       { { aSaw, 0 }, { aPulse, 1 }, { aPw, 45 } } },
    { "Sunrise Bows",     Strings,     strings,    { { fAttack, 75 }, { aAttack, 70 }, { envAmount, 35 } } },
    { "Muted Cornet",     Brass,       brass,      { { aFreq, 3 * octave }, { bFreq, 3 * octave }, { cutoff, 30 },
                                                     { reso, 25 } } },
    { "Crystal Line",     Lead,        lead,       { { bSaw, 0 }, { bTri, 1 }, { bFreq, 3 * octave }, { reso, 30 } } },
    { "Brassy Wall",      Synth,       polySynth,  { { fAttack, 25 }, { envAmount, 75 }, { unison, 1 }, { voices, 2 } } },
    { "Solder Sync",      Sync,        syncVoice,  { { glide, 15 }, { wheelFreqA, 1 }, { atLfo, 1 } } },
    { "Stage Grand",      Keys,        keys,       { { aSaw, 1 }, { aPulse, 0 }, { bTri, 0 }, { bSaw, 1 },
                                                     { bFreq, 2 * octave }, { bFine, 62 }, { mixB, 80 }, { aDecay, 85 } } },

    { "Earthquake",       SubBass,     subBass,    { { bFreq, 0 }, { mixA, 110 }, { vintage, 40 }, { glide, 30 } } },
    { "Angel Breath",     Vox,         vox,        { { noise, 25 }, { aAttack, 70 }, { aRelease, 80 } } },
    { "Glass Harmonica",  Harmonics,   bell,       { { bFreq, 4 * octave }, { pmOscB, 20 }, { aAttack, 20 },
                                                     { aSustain, 80 } } },
    { "Funk Pluck Bass",  BrightBass,  brightBass, { { fDecay, 22 }, { aDecay, 45 }, { aSustain, 30 } } },
    { "Hardwood Claves",  Percussion,  percussion, { { noise, 0 }, { mixA, 100 }, { aFreq, 4 * octave }, { aSaw, 0 },
                                                     { aPulse, 1 }, { cutoff, 90 }, { fDecay, 10 }, { aDecay, 12 } } },
    { "Basement Organ",   Organs,      organ,      { { bFreq, 4 * octave }, { mixB, 60 }, { aDecay, 40 },
                                                     { aSustain, 90 } } },
    { "Ocean Waves",      SoundFX,     effect,     { { noise, 120 }, { mixA, 0 }, { pmOscB, 0 }, { lfoRate, 10 },
                                                     { lfoAmount, 80 }, { wheelFilter, 1 }, { wheelFreqA, 0 },
                                                     { wheelFreqB, 0 } } },
    { "Hazy Memory",      Pads,        pad,        { { vintage, 80 }, { bFine, 65 } } },

    { "Tuba Cloud",       Brass,       brass,      { { aFreq, octave }, { bFreq, octave }, { cutoff, 26 } } },
    { "Pattern Fodder",   Synth,       polySynth,  { { fDecay, 28 }, { fSustain, 10 }, { aDecay, 40 }, { aSustain, 20 },
                                                     { reso, 50 } } },
    { "Screaming Gears",  Lead,        lead,       { { sync, 1 }, { aFreq, 2 * octave + 18 }, { pmFilterEnv, 60 },
                                                     { pmFreqA, 1 } } },
    { "Viola Da Synth",   Strings,     strings,    { { bSaw, 0 }, { bPulse, 1 }, { bPw, 45 }, { wheelPwB, 1 },
                                                     { lfoAmount, 10 } } },
    { "Pebble Bass",      Bass,        bass,       { { reso, 15 }, { envAmount, 45 }, { fSustain, 35 } } },
    { "Soft Tines",       Keys,        keys,       { { cutoff, 35 }, { velFilter, 1 }, { aRelease, 55 } } },
    { "Swelling Sync",    Sync,        syncVoice,  { { fAttack, 80 }, { aAttack, 50 }, { aRelease, 70 } } },
    { "Dream Sequence",   Pads,        pad,        { { lfoSaw, 1 }, { lfoTri, 0 }, { lfoRate, 45 }, { wheelFilter, 1 },
                                                     { lfoAmount, 20 } } },

    { "Sparkle Bells",    Harmonics,   bell,       { { bFreq, 4 * octave + fifth }, { pmOscB, 60 }, { aDecay, 75 } } },
    { "Formant Sweep",    Vox,         vox,        { { fAttack, 60 }, { envAmount, 55 }, { reso, 80 } } },
    { "Static Snare",     Percussion,  percussion, { { cutoff, 85 }, { fDecay, 25 }, { aDecay, 30 }, { velFilter, 1 } } },
    { "Balcony Organ",    Organs,      organ,      { { lfoAmount, 14 }, { wheelFreqA, 1 }, { wheelFreqB, 1 },
                                                     { aRelease, 25 } } },
    { "Hero's Solo",      Lead,        lead,       { { unison, 1 }, { voices, 4 }, { detune, 25 }, { bFreq, 3 * octave } } },
    { "Squeeze Sub",      SubBass,     subBass,    { { atFilter, 1 }, { cutoff, 20 } } },
    { "Big Band Blare",   Brass,       brass,      { { unison, 1 }, { voices, 5 }, { detune, 30 }, { aAttack, 6 } } },
    { "Open Fifths",      Synth,       polySynth,  { { bFreq, 2 * octave + fifth }, { cutoff, 55 } } },

    { "Talking Bass",     BrightBass,  brightBass, { { fAttack, 12 }, { reso, 90 }, { fDecay, 45 } } },
    { "Dusk Bows",        Strings,     strings,    { { aAttack, 85 }, { aRelease, 90 }, { fAttack, 80 } } },
    { "Radio Static",     SoundFX,     effect,     { { noise, 80 }, { lfoSquare, 1 }, { lfoTri, 0 }, { lfoRate, 110 },
                                                     { lfoAmount, 50 } } },
    { "Night Shift Pad",  Pads,        pad,        { { fKeyboard, 2 }, { cutoff, 46 }, { reso, 25 } } },
    { "Bell Tower Piano", Keys,        keys,       { { pmOscB, 25 }, { pmFreqA, 1 }, { bFreq, 3 * octave + 7 } } },
    { "Satin Lead",       Lead,        lead,       { { cutoff, 48 }, { reso, 20 }, { fAttack, 20 } } },
    { "Stepper Bass",     Bass,        bass,       { { fDecay, 35 }, { aSustain, 80 }, { reso, 50 } } },
    { "Teak Block",       Percussion,  percussion, { { noise, 0 }, { mixA, 100 }, { aSaw, 0 }, { aPulse, 1 },
                                                     { aFreq, 3 * octave }, { cutoff, 70 }, { reso, 70 },
                                                     { fDecay, 12 }, { aDecay, 15 } } },

    // ---- Group 5 --------------------------------------------------------------------------
    { "Distant Shore",    Pads,        pad,        { { noise, 12 }, { lfoRate, 15 }, { wheelFilter, 1 },
                                                     { lfoAmount, 10 } } },
    { "Chord Memory Hit", Synth,       polySynth,  { { unison, 1 }, { voices, voiceCountChord }, { note1, 60 },
                                                     { note2, 64 }, { note3, 67 }, { note4, 71 }, { fDecay, 35 },
                                                     { fSustain, 10 }, { aRelease, 20 } } },
    { "Drifting Bows",    Strings,     strings,    { { vintage, 50 }, { lfoRate, 55 }, { lfoAmount, 6 } } },
    { "Brass Pillow",     Brass,       brass,      { { cutoff, 28 }, { envAmount, 55 }, { fAttack, 40 } } },
    { "Hornet Lead",      Lead,        lead,       { { aSaw, 0 }, { aPulse, 1 }, { aPw, 10 }, { bSaw, 0 },
                                                     { bPulse, 1 }, { bPw, 10 } } },
    { "Growling Cellar",  Bass,        bass,       { { lfoRate, 50 }, { wheelFilter, 1 }, { pmOscB, 20 },
                                                     { pmFilter, 1 } } },
    { "Sync Bugle",       Sync,        syncVoice,  { { fAttack, 25 }, { pmFilterEnv, 55 }, { aAttack, 10 } } },
    { "Attic Keys",       Keys,        keys,       { { vintage, 50 }, { cutoff, 40 } } },

    { "Bottom End",       SubBass,     subBass,    { { aSaw, 1 }, { aPulse, 0 }, { cutoff, 24 }, { fKeyboard, 0 } } },
    { "Choir Loft",       Vox,         vox,        { { aAttack, 60 }, { aRelease, 75 }, { unison, 1 }, { voices, 3 },
                                                     { detune, 25 } } },
    { "Harbour Pans",     Harmonics,   bell,       { { bFreq, 3 * octave + 12 }, { pmOscB, 45 }, { aDecay, 60 },
                                                     { aRelease, 40 } } },
    { "Mousetrap Bass",   BrightBass,  brightBass, { { fDecay, 20 }, { reso, 60 } } },
    { "Zap Tom",          Percussion,  percussion, { { noise, 0 }, { mixA, 110 }, { aFreq, 2 * octave },
                                                     { pmFilterEnv, 110 }, { pmFreqA, 1 }, { fDecay, 20 },
                                                     { aDecay, 30 } } },
    { "Soulful Drawbar",  Organs,      organ,      { { aSaw, 1 }, { aPulse, 0 }, { cutoff, 70 }, { reso, 15 } } },
    { "Laser Battle",     SoundFX,     effect,     { { bLowFreq, 0 }, { bKeyboard, 1 }, { pmFilterEnv, 120 },
                                                     { pmOscB, 0 }, { fDecay, 30 }, { fSustain, 0 }, { aDecay, 40 },
                                                     { aSustain, 0 } } },
    { "Warm Blanket",     Pads,        pad,        { { cutoff, 36 }, { bFine, 63 } } },

    { "Horn Quartet",     Brass,       brass,      { { unison, 1 }, { voices, 2 }, { detune, 20 },
                                                     { bFreq, 2 * octave + fifth } } },
    { "Pulse Mosaic",     Synth,       polySynth,  { { aSaw, 0 }, { aPulse, 1 }, { bSaw, 0 }, { bPulse, 1 },
                                                     { wheelPwA, 1 }, { wheelPwB, 1 }, { lfoAmount, 15 } } },
    { "Theremin Ghost",   Lead,        lead,       { { aSaw, 0 }, { aPulse, 1 }, { aPw, 60 }, { mixB, 0 },
                                                     { glide, 60 }, { lfoAmount, 10 }, { cutoff, 40 } } },
    { "Glass Violins",    Strings,     strings,    { { reso, 30 }, { cutoff, 85 } } },
    { "Granite Bass",     Bass,        bass,       { { unison, 1 }, { voices, 1 }, { detune, 15 } } },
    { "Reedy Parlour",    Keys,        keys,       { { aPw, 35 }, { reso, 30 }, { aDecay, 100 }, { aSustain, 40 } } },
    { "Sync Undertow",    Sync,        syncVoice,  { { aFreq, octave + 14 }, { bFreq, octave }, { cutoff, 50 } } },
    { "Slow Evolution",   Pads,        pad,        { { fAttack, 110 }, { fDecay, 110 }, { envAmount, 60 }, { reso, 40 } } },

    { "Wind Chimes",      Harmonics,   bell,       { { bFreq, 4 * octave + 9 }, { pmOscB, 65 }, { noise, 10 } } },
    { "Ooh Vowel",        Vox,         vox,        { { cutoff, 36 }, { reso, 50 } } },
    { "Palm Bongo",       Percussion,  percussion, { { noise, 10 }, { mixA, 100 }, { aSaw, 0 }, { aPulse, 1 },
                                                     { aFreq, 2 * octave + 10 }, { pmFilterEnv, 40 }, { pmFreqA, 1 },
                                                     { fDecay, 18 }, { aDecay, 22 } } },
    { "Click Organ",      Organs,      organ,      { { bFreq, 3 * octave + fifth }, { aDecay, 50 }, { aSustain, 80 } } },
    { "Bugle Lead",       Lead,        lead,       { { fAttack, 25 }, { envAmount, 60 }, { cutoff, 38 } } },
    { "Mud Slide",        SubBass,     subBass,    { { glide, 60 }, { cutoff, 20 } } },
    { "Low Drone",        User1,       pad,        { { aFreq, 0 }, { bFreq, octave }, { aRelease, 120 },
                                                     { fRelease, 120 } } },
    { "Init Pulse",       User2,       plain,      { { aSaw, 0 }, { aPulse, 1 } } },

    { "Gliding Bass",     User1,       bass,       { { glide, 35 } } },
    { "Bright Sketch",    User3,       polySynth,  { { cutoff, 90 }, { envAmount, 20 } } },
    { "Noise Sketch",     User2,       percussion, { { noise, 70 } } },
    { "Two Voice Hook",   User4,       lead,       { { unison, 1 }, { voices, 1 } } },
    { "Spare Keys",       User3,       keys,       {} },
    { "Plain Saws",       NotAssigned, plain,      { { mixB, 100 }, { bFine, 62 } } },
    { "Open Filter",      NotAssigned, plain,      { { reso, 40 } } },
    { "Scratch Pad",      User4,       pad,        {} },
};

// Rejects a program whose bytes do not all lie inside the table's ranges, or whose name or
// category cannot be stored as they stand.
bool checkPatch (const ParamTables& tables, const Patch& patch, const Program& program)
{
    // Set to false on each problem but never returned early. All faults in one patch are printed
    // in a single run.
    bool ok = true;
    // Wrapped in juce::String so that length() and iteration count characters rather than raw
    // UTF-8 bytes.
    const juce::String name (patch.name);

    // A null-free but empty name and an overlong name are both refused. nameLength from the header
    // sets the upper bound.
    if (name.isEmpty() || name.length() > nameLength)
    {
        std::fprintf (stderr, "\"%s\": a name has 1 to %d characters\n", patch.name, nameLength);
        ok = false;
    }

    // Iterating a juce::String yields whole characters. Any character outside space (0x20) to
    // tilde (0x7E) fails, including tab, DEL and every non-ASCII letter.
    for (auto c : name)
    {
        if (c < 0x20 || c > 0x7E)
        {
            std::fprintf (stderr, "\"%s\": names are printable ASCII\n", patch.name);
            ok = false;
            // Stops after the first bad character, so a name produces one message however many
            // such characters it has.
            break;
        }
    }

    // Checked here because programOf has already written the category into a byte. main would also
    // index perCategory and categoryNames with it.
    if (patch.category < 0 || patch.category >= categoryCount)
    {
        std::fprintf (stderr, "\"%s\": category %d has no name\n", patch.name, patch.category);
        ok = false;
    }

    // Checks every byte, including those no setting touched. A zero left in a byte whose minimum
    // is above 0 is therefore caught as well.
    for (int b = 0; b < programSize; ++b)
    {
        const int value = program.bytes[(size_t) b];
        // The limits come from the table built by buildProgramParameterTable in main. Calling this
        // before that build would compare against an unfilled table.
        const int lowest = tables.minimumValue[b];
        const int highest = (int) tables.maximumValue[b];

        // Byte 100 is not stored (the table's 399 is the program number); it stays 0.
        const bool inRange = b == ParamTables::programNumberByte ? value == 0
                                                                  : (value >= lowest && value <= highest);
        // The message gives the byte number, the table's name for it, the offending value and the
        // allowed range. A bad setting can then be traced back to a family or patch entry.
        if (! inRange)
        {
            std::fprintf (stderr, "\"%s\": byte %d (%s) is %d, outside %d..%d\n", patch.name, b,
                          tables.parameterNames[b].toRawUTF8(), value, lowest, highest);
            ok = false;
        }
    }

    // False if any name, category or byte check failed.
    return ok;
}

// Builds a program in a fixed order: base, then family, then patch settings, then category. For
// example, for "Rubber Snap" reso starts at 0, bass sets 25, brightBass sets 70 and the patch sets
// 80, so 80 is stored.
Program programOf (const Patch& patch)
{
    auto program = baseProgram();
    // The family runs on the full base program, so it only needs to state what it changes.
    patch.voice (program);

    // Writes directly, with the same effect as Program::set: each entry replaces whatever the base
    // or family stored.
    for (const auto& s : patch.settings)
        program.bytes[(size_t) s.byte] = s.value;

    // Written last so that no family or setting can override the patch's declared category.
    program.bytes[(size_t) categoryOffset] = patch.category;
    return program;
}

// Produces the stored form of one program. It narrows each int to uint8_t, which is lossless only
// because checkPatch has already confirmed every value fits the table's range.
ByteArray toBytes (const Patch& patch, const Program& program)
{
    // Sized to programSize so that each index in the copy loop below exists.
    ByteArray bytes (programSize);
    for (int b = 0; b < programSize; ++b)
        bytes[(size_t) b] = (uint8_t) program.bytes[(size_t) b];

    // The real name replaces the spaces baseProgram put in the name area. This happens after
    // checking, so the name bytes are never range-checked, only the name text.
    writeProgramName (bytes, 0, patch.name);
    return bytes;
}
} // namespace

// Exits with 2 on a usage error, with 1 on an invalid sound set, size mismatch or write failure,
// and with 0 after writing the file.
int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        // Runs with anything other than exactly one argument print this and stop before any work
        // is done.
        std::fprintf (stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }

    ParamTables tables;
    // Must run before any checkPatch call, which reads minimumValue, maximumValue and
    // parameterNames from this table.
    tables.buildProgramParameterTable();

    // The product of the group count and group size from the headers. With five groups of 40
    // programs, 200 patches are required.
    const size_t programCount = (size_t) (factoryGroupCount * programsPerGroup);
    bool ok = true;

    // A count mismatch is recorded but the loop still runs, so per-patch faults appear in the same
    // run.
    if (patches.size() != programCount)
    {
        std::fprintf (stderr, "%zu sounds defined, %zu needed\n", patches.size(), programCount);
        ok = false;
    }

    // std::set::insert reports whether the name was new. Matching is exact and case-sensitive, so
    // two names differing only in case both pass.
    std::set<std::string> names;
    // One counter per category, zeroed, filled in the loop and printed in the final summary.
    int perCategory[categoryCount] = {};

    for (const auto& patch : patches)
    {
        // checkPatch is called first so it runs even once ok is already false. With the operands
        // reversed, short-circuiting would skip the check and hide later patches' errors.
        ok = checkPatch (tables, patch, programOf (patch)) && ok;

        // The second member of the insert result is false when the name was already present.
        if (! names.insert (patch.name).second)
        {
            std::fprintf (stderr, "\"%s\" is used twice\n", patch.name);
            ok = false;
        }

        // Categories outside the range have already been reported by checkPatch. This guard only
        // keeps the counter index inside perCategory.
        if (patch.category >= 0 && patch.category < categoryCount)
            ++perCategory[patch.category];
    }

    // Any fault stops the run before the output file is opened, so no partial or invalid file is
    // written.
    if (! ok)
        return 1;

    // The data starts with the start marker's dataMarkerSize bytes, then programs in patch order,
    // then the end marker.
    ByteArray data (factoryStartMarker, factoryStartMarker + dataMarkerSize);

    for (const auto& patch : patches)
    {
        // Rebuilds each program with programOf. It depends only on the patch, so the bytes written
        // are the same ones that were checked.
        const auto program = toBytes (patch, programOf (patch));
        data.insert (data.end(), program.begin(), program.end());
    }

    // Closes the block with the end marker after the last program.
    data.insert (data.end(), factoryEndMarker, factoryEndMarker + dataMarkerSize);

    // The built data is expected to hold two markers plus one programSize block per patch.
    // Comparing with factoryGroupDataSize catches any disagreement between that layout and the
    // header constants before writing.
    if (data.size() != factoryGroupDataSize)
    {
        std::fprintf (stderr, "internal error: %zu bytes built\n", data.size());
        return 1;
    }

    // trunc replaces any existing file contents rather than leaving old bytes beyond the new end.
    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (data.data()), (std::streamsize) data.size());
    // Closing flushes the stream. A failed open, write or flush all leave the stream failed, so
    // the single test below covers every case.
    out.close();

    if (! out)
    {
        std::fprintf (stderr, "cannot write %s\n", argv[1]);
        return 1;
    }

    // Reports the file size, the program count and how many programs fall in each category, in
    // enum order.
    std::printf ("%s: %zu bytes, %zu programs\n", argv[1], data.size(), patches.size());
    // categoryNames is indexed with the same values used in the Category enum and the perCategory
    // counters.
    for (int c = 0; c < categoryCount; ++c)
        std::printf ("  %-18s %d\n", categoryNames[(size_t) c], perCategory[c]);

    return 0;
}
