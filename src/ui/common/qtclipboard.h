#pragma once
// The system clipboard for the core: Unicode text, and files as text/uri-list.

#include "core/platform/clipboard.h"

namespace quorvin {

class QtClipboard : public ClipboardPort {
public:
  bool HasText() const override;
  QString Text() const override;
  void SetText(const QString& text) override;
  bool HasFiles() const override;
  QStringList Files() const override;
};

} // namespace quorvin
