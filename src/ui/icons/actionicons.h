#pragma once
// The pictures of the main window's actions and of the few places that show an
// image of the action list (memo headers, calculator-column header, status panel 4).
// Everything is drawn with QPainter at 16 and 32 pixels; nothing is loaded from disk.
// Colours follow the action's group, so a tool bar reads at a glance.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace quorvin {

// Groups of the main menu; each has its own tile colour.
enum class TIconGroup { igFile, igEdit, igCommand, igView, igTool, igHelp, igOther };

// The icon of an action by its object name ("ActFileOpen"). An unknown name gives the
// generic icon; the result is never null.
QIcon ActionIcon(const QString& actionName);

// The images that the window shows by their place in the action image list:
// 33 memo header and memo pane, 34 calculator-column header, 43 the
// decimal-processing panel (the picture of "小数の処理(&N)..."). Other numbers give
// the generic icon.
QIcon ListImage(int index);

// The icon for a name that has no picture of its own.
QIcon GenericIcon();

// Every action name that has a picture of its own, in menu order.
const QStringList& ActionIconNames();

// The group an action's picture is coloured by; igOther for unknown names.
TIconGroup ActionIconGroup(const QString& actionName);

// Image numbers that ListImage draws.
inline constexpr int kImageMemo = 33;
inline constexpr int kImageCalcColumn = 34;
inline constexpr int kImageDecimal = 43;

} // namespace quorvin
