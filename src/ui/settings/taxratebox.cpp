/*
 * Builds the tax-rate group box around an editable combo that offers the standard and reduced
 * rates. Show puts the dialog's rate into the combo's text. Take runs that text through
 * ParseTaxRate; when the parse fails, it shows an error with a help button and reports false. Read
 * and Write carry the rate to and from the settings store under keys::TaxRate, and Read starts
 * from the default rate.
 */
#include "ui/settings/taxratebox.h"

#include "core/platform/messages.h"
#include "core/settings/settingsstore.h"
#include "core/tape/taxkeys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace quorvin {

TaxRateBox::TaxRateBox(QWidget* parent) : QGroupBox(QStringLiteral(" 税込・税抜の税率 "), parent) {
  setObjectName(QStringLiteral("GBoxTaxRate"));
  auto* layout = new QHBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("税率(&T)："), this);
  FRate = new QComboBox(this);
  FRate->setObjectName(QStringLiteral("CBTaxRate"));
  FRate->setEditable(true);
  // Rates the user types are never added to the list, so the list keeps offering just the two
  // rates.
  FRate->setInsertPolicy(QComboBox::NoInsert);
  FRate->addItem(kDefaultTaxRate);
  FRate->addItem(kReducedTaxRate);
  FRate->setItemData(0, QStringLiteral("標準税率"), Qt::ToolTipRole);
  FRate->setItemData(1, QStringLiteral("軽減税率"), Qt::ToolTipRole);
  FRate->setToolTip(QStringLiteral("0〜100、小数は3桁まで。標準 10、軽減 8"));
  label->setBuddy(FRate);
  layout->addWidget(label);
  layout->addWidget(FRate);
  layout->addWidget(new QLabel(QStringLiteral("％　（標準 10 ％、軽減 8 ％）"), this));
  layout->addStretch(1);
}

void TaxRateBox::Show(const QString& rate) {
  FRate->setCurrentText(rate);
}

bool TaxRateBox::Take(QString& rate, MessageSink& messages) {
  if (ParseTaxRate(FRate->currentText(), rate))
    return true;
  messages.ShowMsg({TMsgKind::mkError, texts::TaxRateRefused, texts::kHelpTaxKeys, mbOK | mbHelp});
  return false;
}

QString TaxRateBox::Read(const SettingsStore& store) {
  QString rate = kDefaultTaxRate;
  ParseTaxRate(store.Read(keys::TaxRate), rate);
  return rate;
}

void TaxRateBox::Write(SettingsStore& store, const QString& rate) {
  store.Write(keys::TaxRate, rate);
}

} // namespace quorvin
