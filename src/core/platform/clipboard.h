#pragma once
// The clipboard as the core uses it: Unicode text, and a list of files copied in
// a file manager. The window implements it over QClipboard (text/uri-list for
// files); MemoryClipboard serves tests and the command-line tool.

#include <QString>
#include <QStringList>

namespace quorvin {

class ClipboardPort {
public:
  virtual ~ClipboardPort() = default;
  virtual bool HasText() const = 0;
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual bool HasFiles() const = 0;
  virtual QStringList Files() const = 0;
};

class MemoryClipboard : public ClipboardPort {
public:
  bool HasText() const override { return FFiles.isEmpty() && !FText.isNull(); }
  QString Text() const override { return FText; }
  void SetText(const QString& text) override {
    FText = text;
    FFiles.clear();
  }
  bool HasFiles() const override { return !FFiles.isEmpty(); }
  QStringList Files() const override { return FFiles; }
  void SetFiles(const QStringList& files) {
    FFiles = files;
    FText = QString();
  }

private:
  QString FText;
  QStringList FFiles;
};

} // namespace quorvin
