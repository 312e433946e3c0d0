#include "song.h"

#include "instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace soundgen {

namespace {

// Channel use, the same in every section.
enum Channel : int {
  CH_LEAD = 0,   // concertina or bugle
  CH_COUNTER,    // fife descant, or the ship's bell
  CH_BASS,       // tuba
  CH_CHORD_A,    // accordion, two chord notes
  CH_CHORD_B,
  CH_KICK,
  CH_SNARE,
  CH_TAMBOURINE,
  CH_COUNT
};

constexpr int kRowsPerBar = 16;   // a row is a sixteenth note

// A score mistake is a bug in this file; it stops the build loudly.
bool g_scoreError = false;

void ScoreError(const char* what, const std::string& detail) {
  std::fprintf(stderr, "soundgen: score error: %s: %s\n", what, detail.c_str());
  g_scoreError = true;
}

// Parses "D5", "F#4", "Bb3" into a MIDI note number; -1 on a bad name.
int ParseNote(const std::string& name) {
  static const int kPitch[] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
  int pc = kPitch[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#') {
    ++pc;
    ++i;
  } else if (name[i] == 'b') {
    --pc;
    ++i;
  }
  if (i >= name.size() || name[i] < '0' || name[i] > '8') return -1;
  return 12 * (name[i] - '0' + 1) + pc;
}

// Pitch class and quality of a chord name such as "Dm", "Bb", "F#".
bool ParseChord(const std::string& name, int& root, bool& minor) {
  const int n = ParseNote(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4");
  if (n < 0) return false;
  root = n % 12;
  const std::string rest = name.substr(name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
  if (rest != "" && rest != "m") return false;
  minor = rest == "m";
  return true;
}

// The nearest note of pitch class `pc` at or above `low`.
int Place(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

uint8_t Xm(int midi) { return static_cast<uint8_t>(midi - 11); }

class CSection {
 public:
  CSection(const std::vector<XmInstrument>& instruments, int bars)
      : pattern(bars * kRowsPerBar, CH_COUNT), instruments(instruments) {}

  // A melody: tokens "NOTE:rows" or "r:rows", bars split by '|'. A note
  // is held until the next note, or keyed off where a rest begins.
  // One-shot instruments (drums, bell) are never keyed off.
  void Line(int ch, uint8_t ins, const char* score, int transpose = 0, float level = 1.0f) {
    const bool oneShot = instruments[ins - 1u].volumeEnvelope.empty();
    std::istringstream in(score);
    std::string tok;
    int row = 0, barStart = 0;
    while (in >> tok) {
      if (tok == "|") {
        if (row - barStart != kRowsPerBar) ScoreError("bar length", score);
        barStart = row;
        continue;
      }
      const size_t colon = tok.find(':');
      const int len = colon == std::string::npos ? 0 : std::atoi(tok.c_str() + colon + 1);
      if (len <= 0 || row + len > pattern.rows) {
        ScoreError("note length", tok);
        return;
      }
      const std::string name = tok.substr(0, colon);
      if (name == "r") {
        if (!oneShot && row > 0) KeyOff(row, ch);
      } else {
        const int midi = ParseNote(name);
        if (midi < 0) {
          ScoreError("note name", tok);
          return;
        }
        Note(row, ch, ins, midi + transpose, level);
      }
      row += len;
    }
    if (row != pattern.rows) ScoreError("line length", score);
  }

  // Drums: one character per row, '.' silent, 'g' ghost, 'o' soft,
  // 'x' normal, 'X' accent; the figure repeats to fill the section.
  void Drum(int ch, uint8_t ins, const char* figure, int midi = 60) {
    const int n = static_cast<int>(std::strlen(figure));
    for (int row = 0; row < pattern.rows; ++row) {
      const char c = figure[row % n];
      const float level = c == 'X' ? 1.0f : c == 'x' ? 0.72f : c == 'o' ? 0.48f : c == 'g' ? 0.28f : 0.0f;
      if (level > 0) Note(row, ch, ins, midi, level);
    }
  }

  // March accompaniment, two chords to a bar: the tuba on the beat (root,
  // then the fifth while the chord holds), accordion chords off the beat.
  void OomPah(const char* chords, float chordLevel = 1.0f) {
    const std::vector<Chord> list = Chords(chords);
    for (size_t h = 0; h < list.size(); ++h) {
      const int root = list[h].root;
      const bool minor = list[h].minor;
      const int row = static_cast<int>(h) * 8;
      const bool held = h % 2 == 1 && list[h].name == list[h - 1].name;
      const int bass = Place(root, 38);
      Note(row, CH_BASS, INS_TUBA, held ? (bass + 7 > 50 ? bass - 5 : bass + 7) : bass, 1.0f);
      KeyOff(row + 3, CH_BASS);
      Note(row + 4, CH_CHORD_A, INS_ACCORDION, Place(root + (minor ? 3 : 4), 57), chordLevel);
      Note(row + 4, CH_CHORD_B, INS_ACCORDION, Place(root + 7, 57), chordLevel);
      KeyOff(row + 6, CH_CHORD_A);
      KeyOff(row + 6, CH_CHORD_B);
    }
  }

  // Held chords for the calm passages: bass and accordion sustain,
  // sounding again where the chord changes and at every bar. A held note
  // is let go a row before it sounds again, and at the end of the
  // section: a new note, or the next section's, would otherwise cut it
  // off at full strength, a click in the quiet.
  void Sustain(const char* chords, float level = 1.0f) {
    const std::vector<Chord> list = Chords(chords);
    for (size_t h = 0; h < list.size(); ++h) {
      const int root = list[h].root;
      const bool minor = list[h].minor;
      const int row = static_cast<int>(h) * 8;
      const bool change = h == 0 || list[h].name != list[h - 1].name;
      if (change || h % 2 == 0) {
        KeyOff(row - 1, CH_BASS);
        Note(row, CH_BASS, INS_TUBA, Place(root, 38), 0.8f * level);
      }
      if (change || h % 4 == 0) {
        KeyOff(row - 1, CH_CHORD_A);
        KeyOff(row - 1, CH_CHORD_B);
        Note(row, CH_CHORD_A, INS_ACCORDION, Place(root + (minor ? 3 : 4), 57), 1.1f * level);
        Note(row, CH_CHORD_B, INS_ACCORDION, Place(root + 7, 57), 1.1f * level);
      }
    }
    for (int ch : {CH_BASS, CH_CHORD_A, CH_CHORD_B}) KeyOff(pattern.rows - 1, ch);
  }

  // Tempo is set at the top of every section, so that a jump from
  // anywhere plays each section at its own pace.
  void Tempo(int speed, int bpm) {
    pattern.At(0, CH_SNARE).effect = XM_FX_SET_SPEED;
    pattern.At(0, CH_SNARE).param = static_cast<uint8_t>(speed);
    pattern.At(0, CH_TAMBOURINE).effect = XM_FX_SET_SPEED;
    pattern.At(0, CH_TAMBOURINE).param = static_cast<uint8_t>(bpm);
  }

  // The section ends by jumping to `position`: nothing ever runs on into
  // whatever happens to follow in the order table.
  void JumpTo(int position) {
    XmCell& c = pattern.At(pattern.rows - 1, CH_KICK);
    c.effect = XM_FX_POSITION_JUMP;
    c.param = static_cast<uint8_t>(position);
  }

  // A section the game jumps into starts clean: every channel that does
  // not begin with a note of its own lets go of what was sounding.
  void CleanStart() {
    for (int ch = 0; ch < CH_COUNT; ++ch)
      if (pattern.At(0, ch).note == 0) pattern.At(0, ch).note = kXmKeyOff;
  }

  XmPattern pattern;

 private:
  void Note(int row, int ch, uint8_t ins, int midi, float level) {
    if (row >= pattern.rows) return;
    XmCell& c = pattern.At(row, ch);
    c.note = Xm(midi);
    c.instrument = ins;
    if (std::fabs(level - 1.0f) > 1e-3f) {
      const long v = std::lround(instruments[ins - 1u].volume * level);
      c.volume = static_cast<uint8_t>(0x10 + std::min(64L, std::max(1L, v)));
    }
  }

  void KeyOff(int row, int ch) {
    if (row >= 0 && row < pattern.rows && pattern.At(row, ch).note == 0) pattern.At(row, ch).note = kXmKeyOff;
  }

  struct Chord {
    std::string name;
    int root;
    bool minor;
  };

  // The chords of a progression, half a bar each, bars split by '|'; the
  // list stops short at a bad chord name.
  std::vector<Chord> Chords(const char* chords) {
    std::istringstream in(chords);
    std::vector<std::string> names;
    std::string tok;
    while (in >> tok)
      if (tok != "|") names.push_back(tok);
    if (static_cast<int>(names.size()) * 8 != pattern.rows) ScoreError("chord count", chords);
    std::vector<Chord> list;
    for (const std::string& name : names) {
      Chord c{name, 0, false};
      if (!ParseChord(name, c.root, c.minor)) {
        ScoreError("chord", name);
        break;
      }
      list.push_back(c);
    }
    return list;
  }

  const std::vector<XmInstrument>& instruments;
};

constexpr int kThemeSpeed = 6, kThemeBpm = 115;

// Drum figures, one bar each.
const char* const kKickMarch = "X.......x.......";
const char* const kSnareMarch = "....x.......x...";
const char* const kTambStomp = "x.o.x.o.x.o.x.o.";

void ThemeDrums(CSection& s, const char* lastBarSnare) {
  s.Drum(CH_KICK, INS_KICK, kKickMarch);
  s.Drum(CH_TAMBOURINE, INS_TAMBOURINE, kTambStomp);
  const std::string snare = std::string(kSnareMarch) + kSnareMarch + kSnareMarch + lastBarSnare;
  s.Drum(CH_SNARE, INS_SNARE, snare.c_str());
}

void ChorusDrums(CSection& s, const char* lastBarSnare) {
  s.Drum(CH_KICK, INS_KICK, "X...x...X...x...");
  s.Drum(CH_TAMBOURINE, INS_TAMBOURINE, "x.x.x.x.x.x.x.x.");
  const std::string bar = "....X..o....X.oo";
  const std::string snare = bar + bar + bar + lastBarSnare;
  s.Drum(CH_SNARE, INS_SNARE, snare.c_str());
}

const char* const kVerse1 =
    "A4:2 D5:4 D5:2 D5:3 E5:1 F5:2 D5:2 | C5:4 C5:2 A4:2 C5:4 E5:4 | "
    "D5:4 D5:2 F5:2 A5:3 G5:1 F5:2 E5:2 | F5:2 E5:2 D5:2 C5:2 D5:6 r:2 |";
const char* const kVerse1Chords = "Dm Dm C C Dm F C Dm";
const char* const kVerse2 =
    "A4:2 D5:4 D5:2 D5:3 E5:1 F5:2 G5:2 | A5:4 G5:2 F5:2 E5:4 C5:4 | "
    "D5:2 F5:2 E5:2 C5:2 A4:4 C5:2 E5:2 | D5:12 r:4 |";
const char* const kVerse2Chords = "Dm Gm F C Dm Am Dm Dm";
const char* const kChorus1 =
    "A5:6 A5:2 G5:2 F5:2 G5:4 | A5:2 G5:2 F5:2 E5:2 D5:4 C5:4 | "
    "F5:6 F5:2 E5:2 D5:2 E5:4 | F5:2 E5:2 D5:2 C5:2 A4:8 |";
const char* const kChorus1Chords = "Dm C Dm C F C Dm A";
const char* const kChorus2 =
    "A5:6 A5:2 Bb5:2 A5:2 G5:4 | F5:2 G5:2 A5:2 F5:2 D5:4 F5:4 | "
    "E5:4 C5:4 G5:3 F5:1 E5:2 C5:2 | D5:12 r:4 |";
const char* const kChorus2Chords = "Dm Gm Dm Dm C C Dm Dm";

XmPattern Intro(const std::vector<XmInstrument>& ins) {
  // The call: a bugle over a drum roll and two strokes of the bell.
  CSection s(ins, 4);
  s.Line(CH_LEAD, INS_BUGLE, "r:8 A4:2 D5:2 F5:2 A5:2 | D6:8 A5:4 F5:4 | G5:4 E5:4 C5:4 E5:4 | D5:8 A4:4 r:4 |");
  s.Line(CH_COUNTER, INS_BELL, "D5:4 D5:28 D5:4 D5:28");
  s.Sustain("Dm Dm Dm Dm C C Dm A", 0.8f);
  s.Drum(CH_KICK, INS_KICK, "X...............X.......X.......X.......X.......X.......X.X.X...");
  s.Drum(CH_SNARE, INS_SNARE, "gggggooooxxxxXXX....X.......X.......X.......X.xx....X...XXXXXXXX");
  s.Drum(CH_TAMBOURINE, INS_TAMBOURINE, "................................x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.");
  s.Tempo(kThemeSpeed, kThemeBpm);
  s.CleanStart();
  s.JumpTo(SONG_THEME);
  return s.pattern;
}

XmPattern Verse(const std::vector<XmInstrument>& ins, const char* tune, const char* chords, const char* counter,
                const char* fill) {
  CSection s(ins, 4);
  s.Line(CH_LEAD, INS_CONCERTINA, tune);
  if (counter) s.Line(CH_COUNTER, INS_FIFE, counter, 12);
  s.OomPah(chords);
  ThemeDrums(s, fill);
  s.Tempo(kThemeSpeed, kThemeBpm);
  return s.pattern;
}

XmPattern Chorus(const std::vector<XmInstrument>& ins, const char* tune, const char* chords, bool descant,
                 const char* fill) {
  CSection s(ins, 4);
  s.Line(CH_LEAD, INS_CONCERTINA, tune);
  if (descant) s.Line(CH_COUNTER, INS_FIFE, tune, 12, 0.65f);
  s.OomPah(chords, 1.15f);
  ChorusDrums(s, fill);
  s.Tempo(kThemeSpeed, kThemeBpm);
  return s.pattern;
}

XmPattern Bridge(const std::vector<XmInstrument>& ins, const char* tune, const char* bells, const char* chords,
                 const char* lastBarSnare) {
  // Calm water in F major: held chords, the bell, a swaying tambourine.
  CSection s(ins, 4);
  s.Line(CH_LEAD, INS_CONCERTINA, tune);
  s.Line(CH_COUNTER, INS_BELL, bells);
  s.Sustain(chords);
  s.Drum(CH_KICK, INS_KICK, "x.......o.......");
  s.Drum(CH_TAMBOURINE, INS_TAMBOURINE, "..o...x...o...x.");
  const std::string snare = std::string(48, '.') + lastBarSnare;
  s.Drum(CH_SNARE, INS_SNARE, snare.c_str());
  s.Tempo(kThemeSpeed, kThemeBpm);
  return s.pattern;
}

XmPattern Defeat(const std::vector<XmInstrument>& ins) {
  // A slow lament in D minor with a tolling bell and a muffled drum.
  CSection s(ins, 8);
  s.Line(CH_LEAD, INS_CONCERTINA,
         "D5:6 C5:2 A4:8 | Bb4:6 A4:2 G4:8 | F4:4 G4:4 A4:4 Bb4:4 | A4:16 | "
         "D5:6 E5:2 F5:8 | E5:6 D5:2 C5:8 | Bb4:4 A4:4 G4:4 E4:4 | D4:12 r:4 |");
  s.Line(CH_COUNTER, INS_BELL, "D4:64 D4:64");
  s.Sustain("Dm Dm Gm Gm F Gm A A Dm Dm C C Gm A Dm Dm", 0.9f);
  s.Drum(CH_KICK, INS_KICK, "x.......o.......", 55);
  s.Drum(CH_SNARE, INS_SNARE,
         "................................................"
         "............gogo",
         58);
  s.Tempo(6, 72);
  s.CleanStart();
  s.JumpTo(SONG_DEFEAT);
  return s.pattern;
}

XmPattern Silence(const std::vector<XmInstrument>& ins) {
  // Every voice released and muted at once; the game stops the player
  // right after jumping here, and the pattern holds still if it does not.
  CSection s(ins, 1);
  for (int ch = 0; ch < CH_COUNT; ++ch) {
    XmCell& c = s.pattern.At(0, ch);
    c.note = kXmKeyOff;
    c.volume = 0x10;
    c.effect = XM_FX_SET_VOLUME;
    c.param = 0;
  }
  s.JumpTo(SONG_SILENCE);
  return s.pattern;
}

XmPattern Victory(const std::vector<XmInstrument>& ins) {
  // The fanfare in D major: bugle and fife over the full band.
  CSection s(ins, 8);
  s.Line(CH_LEAD, INS_BUGLE,
         "D5:2 F#5:2 A5:4 A5:2 F#5:2 A5:4 | B5:2 A5:2 G5:2 F#5:2 E5:8 | "
         "E5:2 G5:2 B5:4 B5:2 G5:2 B5:4 | C#6:2 B5:2 A5:2 G5:2 F#5:8 | "
         "D5:2 F#5:2 A5:4 D6:4 A5:4 | B5:4 G5:4 E5:4 C#5:4 | "
         "A5:4 B5:2 C#6:2 D6:4 A5:4 | D6:12 r:4 |");
  s.Line(CH_COUNTER, INS_FIFE,
         "A5:8 F#5:8 | D6:8 C#6:8 | B5:8 G5:8 | A5:8 A5:8 | F#5:8 A5:8 | G5:8 E5:8 | F#5:8 G5:8 | F#5:12 r:4 |", 0,
         0.6f);
  s.OomPah("D D G A Em Em A D D D G A D A D D", 1.1f);
  s.Drum(CH_KICK, INS_KICK, "X...x...X...x...");
  s.Drum(CH_TAMBOURINE, INS_TAMBOURINE, "x.x.x.x.x.x.x.x.");
  const std::string bar = "....X.......X.oo";
  const std::string snare = bar + bar + bar + bar + bar + bar + bar + "X.X.X.X.XxXxXXXX";
  s.Drum(CH_SNARE, INS_SNARE, snare.c_str());
  s.Tempo(6, 125);
  s.CleanStart();
  s.JumpTo(SONG_VICTORY);
  return s.pattern;
}

}   // namespace

int ComposeSong(XmModule& m) {
  g_scoreError = false;
  m = XmModule();
  m.name = "Tidewar";
  m.channels = CH_COUNT;
  m.speed = kThemeSpeed;
  m.bpm = kThemeBpm;
  m.restart = SONG_THEME;
  m.instruments = MakeInstruments();
  const std::vector<XmInstrument>& ins = m.instruments;

  const char* const verse1Counter = "A5:8 F5:8 | E5:8 G5:8 | F5:8 A5:8 | G5:4 E5:4 F5:6 r:2 |";
  const char* const verse2Counter = "F5:8 D5:8 | A5:8 G5:8 | A5:8 E5:8 | F5:12 r:4 |";
  const char* const fillSmall = "....x.......x.oo";
  const char* const fillRoll = "....x...x.x.xxxx";
  const char* const fillBig = "X.X.X.X.XxXxXXXX";

  enum {
    P_INTRO,
    P_VERSE1,
    P_DEFEAT,
    P_SILENCE,
    P_VICTORY,
    P_VERSE2,
    P_CHORUS1,
    P_CHORUS2,
    P_VERSE1B,
    P_VERSE2B,
    P_BRIDGE1,
    P_BRIDGE2,
    P_CHORUS2_END
  };
  m.patterns.push_back(Intro(ins));
  {
    XmPattern p = Verse(ins, kVerse1, kVerse1Chords, nullptr, fillSmall);
    // The loop's head: reached from the call, from the end of the
    // theme and by the game itself, so it starts clean and carries on
    // past the end sections at position 5.
    CSection s(ins, 4);
    s.pattern = p;
    s.CleanStart();
    s.JumpTo(SONG_THEME_MORE);
    m.patterns.push_back(s.pattern);
  }
  m.patterns.push_back(Defeat(ins));
  m.patterns.push_back(Silence(ins));
  m.patterns.push_back(Victory(ins));
  m.patterns.push_back(Verse(ins, kVerse2, kVerse2Chords, nullptr, fillRoll));
  m.patterns.push_back(Chorus(ins, kChorus1, kChorus1Chords, false, fillSmall));
  m.patterns.push_back(Chorus(ins, kChorus2, kChorus2Chords, true, fillBig));
  m.patterns.push_back(Verse(ins, kVerse1, kVerse1Chords, verse1Counter, fillSmall));
  m.patterns.push_back(Verse(ins, kVerse2, kVerse2Chords, verse2Counter, fillRoll));
  m.patterns.push_back(Bridge(ins, "F5:8 A5:4 C6:4 | Bb5:8 A5:4 G5:4 | A5:8 F5:4 D5:4 | E5:12 r:4 |", "F5:32 D5:32",
                              "F F Bb C F Dm C C", "................"));
  m.patterns.push_back(Bridge(ins, "F5:8 A5:4 C6:4 | D6:8 C6:4 Bb5:4 | A5:4 G5:4 F5:4 E5:4 | A5:12 r:4 |",
                              "F5:32 A5:32", "F F Bb Gm F C A A", "gggooooxxxxXXXXX"));
  {
    CSection s(ins, 4);
    s.pattern = Chorus(ins, kChorus2, kChorus2Chords, true, fillBig);
    s.JumpTo(SONG_THEME);
    m.patterns.push_back(s.pattern);
  }

  // Position:           0        1         2         3          4
  m.orders = {P_INTRO, P_VERSE1, P_DEFEAT, P_SILENCE, P_VICTORY,
              //          5          6           7           8          9
              P_VERSE2, P_CHORUS1, P_CHORUS2, P_VERSE1B, P_VERSE2B,
              //          10          11          12          13
              P_BRIDGE1, P_BRIDGE2, P_CHORUS1, P_CHORUS2_END};
  return g_scoreError ? 1 : 0;
}

}   // namespace soundgen
