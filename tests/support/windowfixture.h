#pragma once
// What the window tests share: a main window built afresh per case with its
// settings and documents in a temporary folder, dialogs and message boxes
// answered from fields the case sets, and the few ways a case drives it.

#include "core/decimal/decimalsettings.h"
#include "core/documents/cp932text.h"
#include "core/platform/messages.h"
#include "core/settings/settingsstore.h"
#include "core/tape/tapedocument.h"
#include "ui/main/mainwindow.h"
#include "ui/main/program.h"
#include "ui/tape/tapeview.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace quorvin {

// The number a calculator cell shows, without its command.
inline QString Number(const TapeDocument& doc, int row) {
  return doc.CellText(2, row).mid(doc.Label(row).size()).trimmed();
}

class WindowFixture : public QObject {
protected:
  QTemporaryDir FDir;
  MessageRecorder FQuiet;
  std::unique_ptr<DecimalSettings> FDecimal;
  // What puts the window together; it outlives the window.
  std::unique_ptr<Program> FProgram;
  std::unique_ptr<MainWindow> FWin;
  // The open dialog's answer, and the folder it was opened in.
  QStringList FOpenAnswer;
  QString FOpenFolder;
  QString FSaveAnswer;
  // Every message box's text, and every save-changes question.
  QStringList FShown;
  // Called as each message box would show (empty: nothing more is done).
  std::function<void(const TMsgRecord&)> FOnShown;
  QStringList FAsked;
  // The button that answers every question box (mkConfirmation).
  TMsgButton FConfirmAnswer = mbOK;
  SavePrompt::Answer FSaveAnswerButton = SavePrompt::Cancel;
  // The print window's PDF file, and every name it proposed.
  QString FPdfAnswer;
  QStringList FPdfAsked;
  // Answers given before FPdfAnswer, first to last (asked again after a refusal).
  QStringList FPdfAnswers;
  // Emergency copies: a folder of each case's own (a window made again within
  // a case finds what the last one left), and how soon a change is copied.
  QString FRecoveryFolder;
  int FRecoveryCases = 0;
  int FRecoveryDelay = RecoveryKeeper::kDefaultDelay;
  int FRecoveryLongestWait = RecoveryKeeper::kLongestWait;

  TMainWindowEnv Env() {
    TMainWindowEnv env;
    env.OpenSettings = [this] {
      return std::make_unique<SettingsStore>(FDir.filePath("settings.ini"));
    };
    env.AskOpenPaths = [this](const QString& folder) {
      FOpenFolder = folder;
      return FOpenAnswer;
    };
    env.AskSaveAsPath = [this](const QString&, const QString&) { return FSaveAnswer; };
    env.DocumentsFolder = FDir.path();
    env.ShowMsg = [this](const TMsgRecord& m) {
      FShown << m.Text;
      if (FOnShown)
        FOnShown(m);
      return m.Kind == TMsgKind::mkConfirmation ? FConfirmAnswer : mbOK;
    };
    env.AskSave = [this](const QString& q, const QString&, const QString&) {
      FAsked << q;
      return FSaveAnswerButton;
    };
    env.AskPdfPath = [this](const QString& suggested) {
      FPdfAsked << suggested;
      return FPdfAnswers.isEmpty() ? FPdfAnswer : FPdfAnswers.takeFirst();
    };
    if (FRecoveryFolder.isEmpty())
      FRecoveryFolder = FDir.filePath(QStringLiteral("recovery"));
    env.RecoveryFolder = FRecoveryFolder;
    env.RecoveryDelay = FRecoveryDelay;
    env.RecoveryLongestWait = FRecoveryLongestWait;
    return env;
  }
  // The window as the program puts it together, from env.
  void MakeWindow(const TMainWindowEnv& env) {
    FWin.reset();
    FProgram = std::make_unique<Program>(env);
    FWin = FProgram->MakeWindow(*FDecimal, env);
  }
  void NewWindow() {
    FWin.reset();
    FDecimal = std::make_unique<DecimalSettings>(FQuiet);
    MakeWindow(Env());
    FWin->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWin.get()));
    FWin->Grid()->setFocus();
  }
  // Each case starts as a first run, with nothing shown or asked yet.
  void StartCase() {
    FShown.clear();
    FOnShown = nullptr;
    FAsked.clear();
    FConfirmAnswer = mbOK;
    FPdfAsked.clear();
    FPdfAnswer.clear();
    FPdfAnswers.clear();
    QFile::remove(FDir.filePath("settings.ini"));
    FRecoveryFolder = FDir.filePath(QStringLiteral("recovery%1").arg(++FRecoveryCases));
    NewWindow();
  }
  void EndCase() {
    if (FWin)
      FWin->Doc().SetDocState(TDocState::dsSaved); // no close question
    FWin.reset();
  }
  TapeView* Grid() { return FWin->Grid(); }
  TapeDocument& Doc() { return FWin->Doc(); }
  void Trigger(const char* action) {
    QAction* a = FWin->Action(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
  }
  // A calculation file in the case's folder; rows are "left,command,number,right".
  QString WriteFile(const QString& name, const QStringList& rows) {
    QStringList lines{"<Quorvin作成>,,,", "<メモ>,,,", "<メモ>,<命令>,<数値>,<メモ>"};
    lines += rows;
    lines += QStringList{"<小数の処理>,,,", ",<000000000>,,", "<End>,,,"};
    const QString path = FDir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(EncodeAnsi(lines.join("\r\n") + "\r\n"));
    return path;
  }
  // What the widget shows (the backing store) is what painting it afresh gives.
  bool ShownMatchesFresh(QWidget* widget) {
    const QPoint at = widget->mapTo(FWin.get(), QPoint(0, 0));
    const QImage shown =
        widget->screen()
            ->grabWindow(FWin->winId(), at.x(), at.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == fresh;
  }
  // Runs what the windows do when the application is idle (enabling).
  void Idle() {
    QCoreApplication::postEvent(FWin.get(), new QEvent(QEvent::User));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
};

} // namespace quorvin
