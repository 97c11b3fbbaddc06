#pragma once
// The recent-file list FMRU (at most ten full paths, most recent first) and the
// folder where the open and save dialogs start. The main window owns one: it
// reads it from the settings store at start-up, builds the ActFL0..ActFL9
// captions whenever `changed` fires, and the settings dialog writes it back at
// the end.

#include <QObject>
#include <QString>
#include <QStringList>

namespace quorvin {

class SettingsStore;

class RecentFiles : public QObject {
  Q_OBJECT

public:
  static constexpr int kMaxFiles = 10;

  explicit RecentFiles(QObject* parent = nullptr);

  const QStringList& Files() const { return FMRU; }
  int Count() const { return static_cast<int>(FMRU.size()); }
  // Empty outside the list.
  QString File(int position) const;

  // Puts the path at the head of the list and moves the dialogs' folder to it.
  void AddUsedFile(const QString& path);

  // Where the open and save dialogs start.
  const QString& InitialFolder() const { return FInitialFolder; }
  // The data center moves it to the folder of a batch it collected.
  void SetInitialFolder(const QString& folder) { FInitialFolder = folder; }

  // Section "MRU", keys "0".."9", read up to the first entry that is empty or
  // names no existing file. The dialogs then start in the folder of the most
  // recent file, or in documentsFolder when there is none.
  void Read(const SettingsStore& store, const QString& documentsFolder);
  // Erases section "MRU" and writes the list under "0", "1", ...
  void Write(SettingsStore& store) const;

signals:
  // The list's contents changed (OnUsedFLChange rebuilds the captions).
  void changed();

private:
  void SetList(const QStringList& files);

  QStringList FMRU;
  QString FInitialFolder;
};

} // namespace quorvin
