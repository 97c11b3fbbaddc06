#pragma once
// The version dialog: the program's icon, name and version. Made once at
// start-up, hidden, and shown modally near the main window.

#include <QDialog>
#include <QString>

class QLabel;

namespace quorvin {

// The program's version number as the version dialog shows it ("0.1.0").
QString ProgramVersion();

class AboutDialog : public QDialog {
  Q_OBJECT

public:
  explicit AboutDialog(QWidget* mainWindow);

  QLabel* NameLabel() const { return FLbName; }
  QLabel* VersionLabel() const { return FLbVersion; }

protected:
  // Stands 100 pixels right of and 50 below the main window's top-left corner.
  void showEvent(QShowEvent* event) override;

private:
  QWidget* FMain;
  QLabel* FLbName = nullptr;
  QLabel* FLbVersion = nullptr;
};

} // namespace quorvin
