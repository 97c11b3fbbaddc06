#include "core/tape/taxkeys.h"

#include "core/tape/tapecommands.h"
#include "core/tape/tapedocument.h"

#include <QRegularExpression>

namespace quorvin {

namespace {

// Thousandths of a percent, as the text gives them (rate already checked).
int RateThousandths(const QString& rate) {
  const qsizetype point = rate.indexOf(u'.');
  const QString whole = point < 0 ? rate : rate.left(point);
  QString fraction = point < 0 ? QString() : rate.mid(point + 1);
  fraction = fraction.leftJustified(3, u'0');
  return whole.toInt() * 1000 + fraction.toInt();
}

// Something the key can act on: a number typed, or a row above to go on from.
bool HasNumber(const TapeDocument& doc) {
  return doc.TypedLen() > 0 || doc.LastRow(2) > 0;
}

void TypeText(TapeDocument& doc, const QString& text) {
  for (const QChar c : text)
    doc.EnterDigit(c);
}

} // namespace

bool ParseTaxRate(const QString& text, QString& rate) {
  static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})(?:\\.([0-9]{1,3}))?$"));
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch())
    return false;
  QString whole = QString::number(m.captured(1).toInt());
  QString fraction = m.captured(2);
  while (fraction.endsWith(u'0'))
    fraction.chop(1);
  const QString result = fraction.isEmpty() ? whole : whole + u'.' + fraction;
  if (RateThousandths(result) > 100 * 1000)
    return false;
  rate = result;
  return true;
}

QString TaxDivisorText(const QString& rate) {
  // 1 + rate/100 in hundred-thousandths: exact, five decimals at most.
  const int units = 100000 + RateThousandths(rate);
  QString fraction = QStringLiteral("%1").arg(units % 100000, 5, 10, QLatin1Char('0'));
  while (fraction.endsWith(u'0'))
    fraction.chop(1);
  const QString whole = QString::number(units / 100000);
  return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

void EnterTaxIn(TapeDocument& doc, const QString& rate) {
  if (doc.CellMode() != TCellMode::cmCalcCell || !HasNumber(doc))
    return;
  if (!doc.PutCommand(cmdAdd, labels::Add))
    return;
  TypeText(doc, rate);
  doc.EnterPercent();
  // The percent row shows the tax; the answer row the amount with it.
  doc.PutCommandAndCalc(cmdEqual, labels::Equal);
}

void EnterTaxOut(TapeDocument& doc, const QString& rate) {
  if (doc.CellMode() != TCellMode::cmCalcCell || !HasNumber(doc))
    return;
  if (!doc.PutCommand(cmdDiv, labels::Div))
    return;
  TypeText(doc, TaxDivisorText(rate));
  doc.PutCommandAndCalc(cmdEqual, labels::Equal);
}

} // namespace quorvin
