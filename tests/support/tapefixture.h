#pragma once
// A fresh tape per test with recorded messages and no presets.

#include "core/decimal/decimalsettings.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"
#include "support/qtprint.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvin::test {

// A calculator row as label and number text, the way a file holds it.
using RowTexts = std::pair<QString, QString>;

class TapeFixture : public ::testing::Test {
protected:
  MessageRecorder msgs;
  DecimalSettings decimal{msgs};
  TapeDocument doc{msgs, decimal};

  TapeFixture() { decimal.FLookUpPresets = false; }

  void SetCode(const QString& code) {
    decimal.FDecimalCode = code;
    doc.ApplyDecimalCode();
  }
  // Writes the rows from row 1 and recalculates.
  void Calc(const std::vector<RowTexts>& rows) {
    int r = 1;
    for (const auto& [label, number] : rows)
      doc.SetRowFromText(label, number, r++);
    doc.Recalc();
  }
  // A memo cell typed in as the grid's editor leaves it.
  void SetMemo(int col, int row, const QString& text) {
    doc.SetMemoCell(col, row, text);
    doc.FindLastRow(col, std::max(doc.LastRow(col), row));
  }
  // A row's label and plain number text.
  RowTexts Row(int row) const {
    RowTexts t;
    doc.GetRowText(row, t.first, t.second);
    return t;
  }
  // The number part of a calculator cell (what follows the label and blanks).
  QString Shown(int row) const { return doc.CellText(2, row).mid(doc.Label(row).size()).trimmed(); }
  QStringList MessageTexts() const {
    QStringList out;
    for (const auto& m : msgs.Messages())
      out << m.Text;
    return out;
  }
};

} // namespace quorvin::test
