#pragma once
// Where printed pages may be written. A PDF written over the calculation it
// was made from, or over any other calculation file, would lose that file for
// good: the batch tool and the print window both ask here first.

#include <QString>

namespace quorvin {

// Why pages may not be written to output when printing input (input may be
// empty for an untitled tape); empty when they may. Refused: the input file
// itself under any name (the same file on the same device, links followed)
// and an existing file that reads as a calculation file.
QString RefusePrintOutput(const QString& input, const QString& output);

} // namespace quorvin
