#pragma once
// Readable GoogleTest output for Qt strings: QString as UTF-8 with its code
// units in hex when it holds anything outside printable ASCII, QByteArray as hex.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
  bool plain = true;
  for (QChar c : s)
    plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7F;
  if (plain)
    return;
  *os << " [";
  for (QChar c : s) {
    char buf[8];
    std::snprintf(buf, sizeof buf, " %04X", unsigned(c.unicode()));
    *os << buf;
  }
  *os << " ]";
}

inline void PrintTo(QStringView s, std::ostream* os) {
  PrintTo(s.toString(), os);
}

inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '[';
  for (char c : b) {
    char buf[4];
    std::snprintf(buf, sizeof buf, " %02X", unsigned(uchar(c)));
    *os << buf;
  }
  *os << " ]";
}

inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '{';
  for (const QString& s : l) {
    PrintTo(s, os);
    *os << ' ';
  }
  *os << '}';
}
