/*
 * Copies a fixed table of program names into the catalogue's own strings, after which a lookup
 * only indexes an array. The table is private to this source file, and InstrumentName reads the
 * copies, not the table. Fill therefore has to run before the first lookup that expects a name.
 */
#include "core/midi/instrument_catalogue.h"

namespace klavion::midi {

namespace {

// An entry's position is its program number, counted from 0: index 40 gives "Violin". The numbers
// at the line ends are only comments, so adding or removing an entry in the middle shifts every
// name after it. One entry too many does not compile, but one too few does: the last pointer is
// then null, and assigning null to a std::string in Fill is undefined behaviour.
constexpr const char* GeneralMidiNames[InstrumentCatalogue::ProgramCount] = {
    "Acoustic Grand Piano",  // 0
    "Bright Acoustic Piano",  // 1
    "Electric Grand Piano",  // 2
    "Honky-tonk Piano",  // 3
    "Rhodes Piano",  // 4
    "Chorus Piano",  // 5
    "Harpsichord",  // 6
    "Clavinet",  // 7
    "Celesta",  // 8
    "Glocken-spiel",  // 9
    "Music Box",  // 10
    "Vibraphone",  // 11
    "Marimba",  // 12
    "Xylophone",  // 13
    "Tubular Bells",  // 14
    "Dulcimer",  // 15
    "Hammond Organ",  // 16
    "Percussion Organ",  // 17
    "Rock Organ",  // 18
    "Church Organ",  // 19
    "Reed Organ",  // 20
    "Accordion",  // 21
    "Harmonica",  // 22
    "Tango Accordion",  // 23
    "Acoustic Guitar (nylon)",  // 24
    "Acoustic Guitar (steel)",  // 25
    "Electric Guitar (jazz)",  // 26
    "Electric Guitar (clean)",  // 27
    "Electric Guitar (muted)",  // 28
    "Overdriven Guitar",  // 29
    "Distortion Guitar",  // 30
    "Guitar Harmonics",  // 31
    "Acoustic Bass",  // 32
    "Electric Bass (finger)",  // 33
    "Electric Bass (pick)",  // 34
    "Fretless Bass",  // 35
    "Slap Bass 1",  // 36
    "Slap Bass 2",  // 37
    "Synth Bass 1",  // 38
    "Synth Bass 2",  // 39
    "Violin",  // 40
    "Viola",  // 41
    "Cello",  // 42
    "Contra Bass",  // 43
    "Tremolo Strings",  // 44
    "Pizzicato Strings",  // 45
    "Orchestral Harp",  // 46
    "Timpani",  // 47
    "String Ensemble 1",  // 48
    "String Ensemble 2",  // 49
    "Synth Strings 1",  // 50
    "Synth Strings 2",  // 51
    "Choir Aahs",  // 52
    "Voice Oohs",  // 53
    "Synth Voice",  // 54
    "Orchestra Hit",  // 55
    "Trumpet",  // 56
    "Trombone",  // 57
    "Tuba",  // 58
    "Muted Trumpet",  // 59
    "French Horn",  // 60
    "Brass Section",  // 61
    "Synth Brass 1",  // 62
    "Synth Brass 2",  // 63
    "Soprano Sax",  // 64
    "Alto Sax",  // 65
    "Tenor Sax",  // 66
    "Baritone Sax",  // 67
    "Oboe",  // 68
    "English Horn",  // 69
    "Bassoon",  // 70
    "Clarinet",  // 71
    "Piccolo",  // 72
    "Flute",  // 73
    "Recorder",  // 74
    "Pan Flute",  // 75
    "Bottle Blow",  // 76
    "Shaku",  // 77
    "Whistle",  // 78
    "Ocarina",  // 79
    "Lead 1 (square)",  // 80
    "Lead 2 (saw tooth)",  // 81
    "Lead 3 (calliope lead)",  // 82
    "Lead 4 (chiff lead)",  // 83
    "Lead 5 (charang)",  // 84
    "Lead 6 (voice)",  // 85
    "Lead 7 (fifths)",  // 86
    "Lead 8 (bass + lead)",  // 87
    "Pad 1 (new age)",  // 88
    "Pad 2 (warm)",  // 89
    "Pad 3 (poly synth)",  // 90
    "Pad 4 (choir)",  // 91
    "Pad 5 (bowed)",  // 92
    "Pad 6 (metallic)",  // 93
    "Pad 7 (halo)",  // 94
    "Pad 8 (sweep)",  // 95
    "FX 1 (rain)",  // 96
    "FX 2 (sound track)",  // 97
    "FX 3 (crystal)",  // 98
    "FX 4 (atmosphere)",  // 99
    "FX 5 (bright)",  // 100
    "FX 6 (goblins)",  // 101
    "FX 7 (echoes)",  // 102
    "FX 8 (sci-fi)",  // 103
    "Sitar",  // 104
    "Banjo",  // 105
    "Shamisen",  // 106
    "Koto",  // 107
    "Kalimba",  // 108
    "Bagpipe",  // 109
    "Fiddle",  // 110
    "Shanai",  // 111
    "Tinkle Bell",  // 112
    "Agogo",  // 113
    "Steel Drums",  // 114
    "Wood block",  // 115
    "Taiko Drum",  // 116
    "Melodic Tom",  // 117
    "Synth Drum",  // 118
    "Reverse Cymbal",  // 119
    "Guitar Fret Noise",  // 120
    "Breath Noise",  // 121
    "Seashore",  // 122
    "Bird Tweet",  // 123
    "Telephone Ring",  // 124
    "Helicopter",  // 125
    "Applause",  // 126
    "Gunshot",  // 127
};

}  // namespace

// A second call writes the same names again. InstrumentName returns references to the strings
// assigned here and nothing locks them, so no other thread may read names while this runs.
void InstrumentCatalogue::Fill()
{
    // Both arrays have ProgramCount elements, so the unchecked [] stays in range up to 127.
    // InstrumentName uses at() instead, which throws std::out_of_range for 128 or -1.
    for (int program = 0; program < ProgramCount; ++program)
        names_[program] = GeneralMidiNames[program];
}

}  // namespace klavion::midi
