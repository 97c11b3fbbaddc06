#pragma once
// The data center's actions as data, in the form of the main window's table:
// name (object name), caption, shortcut, hint, help context and tag; and where
// each stands in the menus, the two tool bars and the pop-up menus. The
// window builds its QActions from these lists and nothing else.

#include "ui/common/tableactions.h"
#include "ui/help/helpcontext.h"

#include <QStringList>

#include <vector>

namespace quorvin {

const std::vector<TActionDef>& DcActionTable();

// The three menus of the collection tab ("-" a separator).
const std::vector<TMenuDef>& DcMenuTable();

// Buttons of the collection tab's tool bar (icons only; "|" a separator).
const QStringList& DcToolBarButtons();
// Buttons of the trash tab's tool bar (captions beside the icons); the
// drop-down "すべて(&A)" follows them.
const QStringList& DcTrashBarButtons();
// The drop-down's menu.
const QStringList& DcTrashAllMenu();

// Pop-up menus: the collection tree, the preview list, the trash tree.
const QStringList& DcCollectionPopup();
const QStringList& DcPreviewPopup();
const QStringList& DcTrashPopup();

// Help contexts of the window by what shows: the trash tab, the preview, the
// collection.
inline constexpr int kHelpTrash = HelpNumber(THelpContext::Trash);
inline constexpr int kHelpPreview = HelpNumber(THelpContext::Preview);
inline constexpr int kHelpCollection = HelpNumber(THelpContext::Collection);

} // namespace quorvin
