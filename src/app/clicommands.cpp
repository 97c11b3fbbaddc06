#include "app/clicommands.h"

#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "core/platform/messages.h"
#include "core/tape/tapedocument.h"

#include <functional>
#include <map>

namespace quorvin::cli {

namespace {

const char* const kUsage =
    "usage: quorvin-cli <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  recalc [--decimal CODE] [-o OUT.csv] FILE.csv\n"
    "      read a calculation file, work out every answer again and print the tape\n"
    "      (or write it to OUT.csv). CODE is a nine-digit decimal-processing code\n"
    "      that replaces the one stored in the file.\n"
    "\n"
    "  --help   show this text\n";

int Usage(QTextStream& err, const QString& problem) {
  if (!problem.isEmpty())
    err << "quorvin-cli: " << problem << "\n";
  err << kUsage;
  return 2;
}

// The tape as the grid shows it, one line a row, then memory and the errors.
void PrintTape(const TapeDocument& doc, const MessageRecorder& msgs, QTextStream& out) {
  const int last = doc.LastUsedRow();
  for (int row = 1; row <= last; ++row) {
    out << row << '\t' << doc.CellText(1, row) << '\t' << doc.CellText(2, row) << '\t'
        << doc.CellText(3, row) << '\n';
  }
  out << "M\t" << doc.StatusText(3) << '\n';
  for (const TMsgRecord& m : msgs.Messages())
    out << "ERROR\t" << m.Text << '\n';
}

int Recalc(const QStringList& args, QTextStream& out, QTextStream& err) {
  QString code, output, file;
  bool haveCode = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == u"--decimal" || a == u"-o") {
      if (i + 1 >= args.size())
        return Usage(err, a + " needs a value");
      (a == u"-o" ? output : code) = args[++i];
      haveCode = haveCode || a == u"--decimal";
    } else if (a == u"--help") {
      out << kUsage;
      return 0;
    } else if (a.startsWith(u'-') && a.size() > 1) {
      return Usage(err, "unknown option " + a);
    } else if (file.isEmpty()) {
      file = a;
    } else {
      return Usage(err, "only one file can be given");
    }
  }
  if (file.isEmpty())
    return Usage(err, "recalc needs a file");
  if (haveCode && !IsValidDecimalCode(code))
    return Usage(err, "the decimal code must be nine hexadecimal digits: " + code);

  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  decimal.FLookUpPresets = false; // a file's name and code are taken as they stand
  TapeDocument doc(msgs, decimal);
  if (doc.OpenCalcFile(file) != TapeDocument::TOpenResult::Opened) {
    for (const TMsgRecord& m : msgs.Messages())
      err << m.Text << '\n';
    return 1;
  }
  if (haveCode) {
    decimal.FPresetName.clear();
    decimal.FDecimalCode = code.toUpper();
    doc.ApplyDecimalCode();
  }
  // Work the tape out once more with the rule in force, recording only what
  // this walk reports.
  msgs.Clear();
  doc.Recalc();
  if (!output.isEmpty()) {
    msgs.Clear();
    if (!doc.WriteCalcFile(output)) {
      for (const TMsgRecord& m : msgs.Messages())
        err << m.Text << '\n';
      return 1;
    }
    return 0;
  }
  PrintTape(doc, msgs, out);
  return 0;
}

} // namespace

int Run(const QStringList& args, QTextStream& out, QTextStream& err) {
  if (args.isEmpty())
    return Usage(err, QString());
  const QString& command = args.first();
  if (command == u"--help" || command == u"-h" || command == u"help") {
    out << kUsage;
    return 0;
  }
  const std::map<QString, std::function<int(const QStringList&, QTextStream&, QTextStream&)>>
      commands{{"recalc", Recalc}};
  const auto it = commands.find(command);
  if (it == commands.end())
    return Usage(err, "unknown command " + command);
  return it->second(args.mid(1), out, err);
}

} // namespace quorvin::cli
