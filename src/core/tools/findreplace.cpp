#include "core/tools/findreplace.h"

#include "core/tape/tapedocument.h"

namespace quorvin {

// Placeholder bodies until the search is written.
int FindText(QStringView, QStringView, int) { return -1; }
bool SameText(QStringView a, QStringView b) { return a == b; }
void AddHistory(QStringList&, const QString&) {}

FindReplace::FindReplace(TapeDocument& doc, MemoPaneAccess& memo) : FDoc(doc), FMemo(memo) {}
TFindResult FindReplace::Search(bool) { return TFindResult::Nothing; }
TFindResult FindReplace::Replace() { return TFindResult::Nothing; }
void FindReplace::Restart() { FRanOut = false; }
QString FindReplace::OpeningSearchText(bool) const { return QString(); }
int FindReplace::FindInMemo(int) { return -1; }
bool FindReplace::FindInGrid(int, int) { return false; }
bool FindReplace::ReplaceNumber(int) { return false; }

} // namespace quorvin
