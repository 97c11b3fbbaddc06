#pragma once
// Today's date as the program sees it. The memo pane's date insertion asks
// this interface instead of the system, so tests can fix the day.

#include <QDate>

namespace quorvin {

class Clock {
public:
  virtual ~Clock() = default;
  virtual QDate Today() const = 0;
};

class SystemClock final : public Clock {
public:
  QDate Today() const override { return QDate::currentDate(); }
};

} // namespace quorvin
