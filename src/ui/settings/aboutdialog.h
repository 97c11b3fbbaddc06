#pragma once
// The version dialog: the program's icon, name and version. Made once at
// start-up, hidden, and shown modally near the main window.

#include <QDialog>
#include <QString>

class QLabel;

namespace quorvin {

// The version dialog's help topic.
inline constexpr int kHelpAbout = 640;

// The program's version number as the version dialog shows it ("0.1.0").
QString ProgramVersion();

class AboutDialog : public QDialog {
  Q_OBJECT

public:
  explicit AboutDialog(QWidget* mainWindow);

  QLabel* NameLabel() const { return FLbName; }
  QLabel* VersionLabel() const { return FLbVersion; }

signals:
  // F1: the owner opens the help at the context.
  void HelpRequested(int context);

protected:
  // Stands 100 pixels right of and 50 below the main window's top-left corner.
  void showEvent(QShowEvent* event) override;

private:
  QWidget* FMain;
  QLabel* FLbName = nullptr;
  QLabel* FLbVersion = nullptr;
};

} // namespace quorvin
