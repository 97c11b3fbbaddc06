/*
 * Builds modal Qt file dialogs for calculation files. Each dialog gets the same name filter with
 * the pattern hidden, runs through exec and returns the chosen paths, or an empty result when
 * cancelled. It also installs Qt's own Japanese translation.
 */
#include "ui/common/filedialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QTranslator>

namespace quorvin {

namespace {
const QString kCaption = QStringLiteral("CSV（カンマ区切りテキスト）（*.csv)");
}

QString CalcFileFilter() {
  return kCaption + QStringLiteral(" (*.csv)");
}

void SetUpCalcFileDialog(QFileDialog& dialog) {
  // This option keeps the " (*.csv)" that CalcFileFilter adds out of the caption the user sees.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  dialog.setNameFilter(CalcFileFilter());
}

QStringList AskOpenCalcFiles(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, QStringLiteral("開く … 複数指定可"), folder);
  SetUpCalcFileDialog(dialog);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString AskSaveCalcFile(QWidget* parent, const QString& name, const QString& folder) {
  QFileDialog dialog(parent, QStringLiteral("名前を付けて保存"), folder);
  SetUpCalcFileDialog(dialog);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  // A given name is preselected inside folder, and setDefaultSuffix adds ".csv" when the user
  // types no suffix.
  if (!name.isEmpty())
    dialog.selectFile(QDir(folder).filePath(name));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool InstallQtTranslations(QApplication& app) {
  // The translator is parented to app, and it is deleted when loading fails, so nothing is left
  // installed.
  auto* translator = new QTranslator(&app);
  if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QApplication::installTranslator(translator);
  return true;
}

} // namespace quorvin
