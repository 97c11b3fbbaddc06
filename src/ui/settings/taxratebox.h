#pragma once
// The tax rate of 税込 and 税抜 on the settings dialog's options page: an
// editable list offering 10 % and the reduced 8 %, any rate from 0 to 100
// with at most three decimals accepted. The dialog keeps the rate; the box
// shows it and hands back what the user chose.

#include "ui/help/helpcontext.h"

#include <QGroupBox>

class QComboBox;

namespace quorvin {

class MessageSink;
class SettingsStore;

class TaxRateBox : public QGroupBox {
  Q_OBJECT

public:
  explicit TaxRateBox(QWidget* parent = nullptr);

  QComboBox* RateBox() const { return FRate; }
  void Show(const QString& rate);
  // The rate the user chose; a text that is no rate is refused with a
  // message (false).
  bool Take(QString& rate, MessageSink& messages);

  // The rate kept in the settings store (keys::TaxRate); one
  // that is no rate (edited by hand) reads as 10.
  static QString Read(const SettingsStore& store);
  static void Write(SettingsStore& store, const QString& rate);

private:
  QComboBox* FRate = nullptr;
};

namespace texts {
inline const QString TaxRateRefused =
    QStringLiteral("税率は 0 から 100 までの数で、小数は 3 桁までです。");
inline constexpr int kHelpTaxKeys = HelpNumber(THelpContext::TaxKeys);
} // namespace texts

} // namespace quorvin
