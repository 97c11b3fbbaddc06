#pragma once
// Realistic tapes for the benchmarks, the same for every run: blocks of about
// fifty rows, each opened by a start value (now and then a memory recall) and
// closed by an answer, with ＋ － × ÷ amounts of up to two decimals, percent rows,
// M+/M- after some answers and short Japanese memos beside some rows. Values
// stay far below the engine's limits, so no error state takes over the work.

#include "core/decimal/decimalsettings.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvin::bench {

// One grid row as a calculation file holds it.
struct TGenRow {
  QString Left;   // memo cell of column 1
  QString Label;  // command label ("　", "＋", "＋5%", "M+", "　MR", ...)
  QString Number; // plain number text; the engine recomputes answer rows
  QString Right;  // memo cell of column 3
};

struct TGenTape {
  QStringList MemoLines;     // the upper memo pane
  std::vector<TGenRow> Rows; // Rows[0] is grid row 1
};

inline constexpr std::uint64_t kDefaultSeed = 0x51A7E0C0FFEEULL;

TGenTape GenerateTape(int rowCount, std::uint64_t seed = kDefaultSeed);

// A document with what it needs around it: recorded messages, no presets.
struct TBenchDoc {
  MessageRecorder Msgs;
  DecimalSettings Decimal{Msgs};
  TapeDocument Doc{Msgs, Decimal};
  TBenchDoc() { Decimal.FLookUpPresets = false; }
};

// Writes the rows from grid row 1 the way a file is read (SetRowFromText and
// the memo cells), sets the memo pane and recalculates.
void FillTape(TapeDocument& doc, const TGenTape& tape);

// The calculation file's bytes for the tape (CP932), as the program saves it.
QByteArray CalcFileBytes(const TGenTape& tape);

// Writes `files` calculation files of `rows` rows each into folder (which
// must exist), each tape from its own seed; returns their paths, or an empty
// list when a file could not be written.
QStringList WriteTapeFiles(const QString& folder, int files, int rows,
                           std::uint64_t seed = kDefaultSeed);

// Keystroke benchmarks type at the end of a filled tape and take the typed
// rows off again between iterations.
//
// Puts the current cell on the calculator row after the last one and sets
// `last` to that last row. Returns why the tape cannot be typed on (empty when
// it can); `quiet` says no message was shown while it was filled.
std::string PlaceAfterLastRow(TapeDocument& doc, bool quiet, int& last);
// Takes the rows after `last` off and puts the current cell back after it.
// False when the typing had not left exactly `added` finished rows without an
// error or a message (`quiet`), or the tape did not come back.
bool TakeTypedRowsOff(TapeDocument& doc, int last, int added, bool quiet);

} // namespace quorvin::bench
