#pragma once
// The dialogs that choose calculation files, with the one filter every file
// dialog of the program uses (open, save as, and the data center's open), and
// Qt's own Japanese texts for them.

#include <QString>
#include <QStringList>

class QApplication;
class QFileDialog;
class QWidget;

namespace quorvin {

// The filter as Qt reads it: the caption the user sees, then the pattern in
// ASCII parentheses (a full-width "（" would make the whole caption the pattern).
QString CalcFileFilter();
// Shows the caption alone, as the design writes it.
void SetUpCalcFileDialog(QFileDialog& dialog);
QStringList AskOpenCalcFiles(QWidget* parent, const QString& folder);
QString AskSaveCalcFile(QWidget* parent, const QString& name, const QString& folder);

// Loads Qt's Japanese texts (file dialogs, standard buttons, the overwrite
// question). False where the translation is not installed: Qt's English stays.
bool InstallQtTranslations(QApplication& app);

} // namespace quorvin
