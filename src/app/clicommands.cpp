/*
 * Runs the command-line commands on the calculation core: Run looks the first argument up among
 * recalc, keys, verify, eval, total and print and hands the rest to that command's function.
 * Recalc, keys and verify share ParseOptions through TakeOptions, while total and print parse
 * their own arguments. Each command builds its own MessageRecorder with the document or collection
 * it needs, writes results to out and problems to err, and returns the exit status: 0 for success
 * or help, 2 for wrong usage, 1 for most failures. Tapes are printed by PrintRows, which writes
 * UTF-8 straight into a byte buffer and uses Qt's encoder only for rows its own path cannot write.
 * Print hands its job to the PrintFunction the caller passes in.
 */
#include "app/clicommands.h"

#include "core/datacenter/collection.h"
#include "core/datacenter/pendinglist.h"
#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "core/documents/formula.h"
#include "core/platform/clipboard.h"
#include "core/platform/fileaccess.h"
#include "core/platform/messages.h"
#include "core/platform/trashintake.h"
#include "core/printing/printoutput.h"
#include "core/tape/rekeycheck.h"
#include "core/tape/tapecontroller.h"
#include "core/tape/tapedocument.h"
#include "core/tape/tapenumber.h"
#include "core/tape/taxkeys.h"

#include <QIODevice>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>

namespace quorvin::cli {

namespace {

// Written to err with status 2 on wrong usage, and to out with status 0 when help is asked for.
const char* const kUsage =
    "usage: quorvin-cli <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  recalc [--decimal CODE] [-o OUT.csv] FILE.csv\n"
    "      read a calculation file, work out every answer again and print the tape\n"
    "      (or write it to OUT.csv). CODE is a nine-digit decimal-processing code\n"
    "      that replaces the one stored in the file.\n"
    "\n"
    "  keys [--decimal CODE] [--tax RATE] KEYS\n"
    "      type KEYS on an empty tape and print what the tape then shows. KEYS holds\n"
    "      0-9 . + - * / % = and newline as typed in a calculator cell, and\n"
    "      {Enter} {BS} {Del} {00} {000} {MR} {M+} {M-} {MW} {MC} {=%} {Sqrt} {Sign}\n"
    "      {TaxIn} {TaxOut} {Up} {Down} {Home} {End} {AC}. {TaxIn} (税込) adds the\n"
    "      tax as a percent row and its answer, {TaxOut} (税抜) divides by\n"
    "      1 + RATE/100 and gives the answer; RATE is 0 to 100 with at most three\n"
    "      decimals, 10 when not given.\n"
    "\n"
    "  verify [--decimal CODE] [--tax RATE] FILE.csv KEYS\n"
    "      検算: key KEYS (as for keys, without {Del} {Up} {Down} {Home} {End} {AC})\n"
    "      against the tape of FILE and print one line per checked row, separated\n"
    "      by tabs: the row number, OK or NG, the tape's text and the keyed text;\n"
    "      a row keyed after the tape's last row has the row number \"-\". Rows not\n"
    "      reached and rows keyed beyond the tape are NG. The last line is\n"
    "      \"verify\", a tab and k/N: k rows agree of N checked. Exit status 0 when\n"
    "      all agree, 1 on a mismatch, 2 on wrong usage or a file that cannot be\n"
    "      read.\n"
    "\n"
    "  eval FORMULA\n"
    "      work out a horizontal formula such as 12円×3個＋500 and print its answer.\n"
    "\n"
    "  total [--left WORD] [--right WORD] PATH...\n"
    "      collect the calculation files (a folder gives its .csv files) as the data\n"
    "      center does, each with its last number checked, and print the total's\n"
    "      lines, the total line last. --left/--right first take every check off and\n"
    "      then check the rows whose left or right memo is WORD. A second file of a\n"
    "      name already collected is passed over. Exit status 1 when a file could\n"
    "      not be read or no .csv file was found.\n"
    "\n"
    "  print FILE -o OUT.pdf [--title TEXT] [--no-memo] [--no-commands]\n"
    "        [--row-numbers] [--top CM] [--left CM] [--spacing 11..15]\n"
    "        [--scale 20..400] [--paper A4|A3|B5|Letter] [--landscape]\n"
    "      lay a calculation file out as the print window does and write the pages\n"
    "      to OUT.pdf; print \"pages\", a tab and the page count. Without options:\n"
    "      the memo pane and the commands printed, no title, no row numbers,\n"
    "      starting 2.5 cm from the top and left edges, line spacing 11, 100 %,\n"
    "      A4 portrait (B5 is JIS B5, 182 x 257 mm). Exit status 1 when the file\n"
    "      cannot be read, the start position lies off the paper, OUT is a\n"
    "      calculation file (FILE itself or another) or OUT cannot be written.\n"
    "\n"
    "  --help   show this text\n"
    "\n"
    "\"--\" ends the options: every argument after it is KEYS or a file, even one\n"
    "that begins with \"-\" (quorvin-cli keys -- '--5').\n";

// The problem line appears only when there is one, so an empty problem (no command at all) prints
// the bare usage text; commands return the 2 as their exit status.
int Usage(QTextStream& err, const QString& problem) {
  if (!problem.isEmpty())
    err << "quorvin-cli: " << problem << "\n";
  err << kUsage;
  return 2;
}

// UTF-16 to UTF-8 at d, byte for byte what Qt's converter writes, at most
// three bytes a unit; nullptr at a lone surrogate, which is left to Qt's.
char* PutUtf8(char* d, QStringView text) {
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  while (p < end) {
    const char16_t c = *p++;
    // One byte for ASCII, two below U+0800, three for any other unit that is not a surrogate.
    if (c < 0x80) {
      *d++ = char(c);
    } else if (c < 0x800) {
      *d++ = char(0xC0 | (c >> 6));
      *d++ = char(0x80 | (c & 0x3F));
    } else if (!QChar::isSurrogate(c)) {
      *d++ = char(0xE0 | (c >> 12));
      *d++ = char(0x80 | ((c >> 6) & 0x3F));
      *d++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
      // A high surrogate followed by a low one makes four bytes from two units, e.g. D83D DE00
      // gives U+1F600, written as F0 9F 98 80, still within the three-bytes-a-unit bound.
      const char32_t u = QChar::surrogateToUcs4(c, *p++);
      *d++ = char(0xF0 | (u >> 18));
      *d++ = char(0x80 | ((u >> 12) & 0x3F));
      *d++ = char(0x80 | ((u >> 6) & 0x3F));
      *d++ = char(0x80 | (u & 0x3F));
    } else {
      // A lone surrogate stops the row; the bytes already written past the caller's used count are
      // abandoned and overwritten by the fallback.
      return nullptr;
    }
  }
  return d;
}

// One row as the grid shows it, its cells separated by tabs, in UTF-8 at d,
// which has room for RowBytesAtMost; nullptr when Qt's converter must write it.
qsizetype RowBytesAtMost(QStringView left, const TapeDocument::TCalcCellParts& calc,
                         QStringView right) {
  // Up to three bytes for each UTF-16 unit, one for each blank and each ASCII byte, and 16 for the
  // row number (at most ten digits for an int) plus three tabs and the newline. When Whole is set,
  // the Blanks, Typed and Ascii terms are not written and only make the bound larger.
  const QStringView calcText = calc.Whole ? QStringView(*calc.Whole) : QStringView(calc.Head);
  return 16 + calc.Blanks + calc.AsciiLen +
         3 * (left.size() + calcText.size() + calc.Typed.size() + right.size());
}

// A row number as text, counted up in place instead of written anew for
// every row.
class TRowNumberText {
public:
  // Decimal increment of the digit text: trailing nines become zeros and the digit before them
  // goes up, so "199" becomes "200"; when every digit was a nine, the zeros move one place right
  // and a leading 1 is put in, so "999" becomes "1000".
  void Next() {
    int i = FLen - 1;
    while (i >= 0 && FDigits[i] == '9')
      FDigits[i--] = '0';
    if (i >= 0) {
      ++FDigits[i];
    } else {
      std::memmove(FDigits + 1, FDigits, size_t(FLen++));
      FDigits[0] = '1';
    }
  }
  // Writes the digits without a terminator and returns the position after them.
  char* Put(char* d) const {
    std::memcpy(d, FDigits, size_t(FLen));
    return d + FLen;
  }

private:
  // Starts at "0" so the first Next gives "1", the first grid row.
  char FDigits[16] = {'0'};
  int FLen = 1;
};

// Writes number, tab, left memo, tab, calculator cell, tab, right memo and newline at d; the
// caller must have made room for RowBytesAtMost bytes, and a nullptr from any memo or cell text is
// passed back so the caller writes the row another way.
char* PutRow(const TRowNumberText& number, QStringView left,
             const TapeDocument::TCalcCellParts& calc, QStringView right, char* d) {
  d = number.Put(d);
  *d++ = '\t';
  if (!(d = PutUtf8(d, left)))
    return nullptr;
  *d++ = '\t';
  // The cell is either given whole, or as a head, a run of spaces, the typed text and ASCII bytes
  // copied as they are, since ASCII is already UTF-8.
  if (calc.Whole) {
    if (!(d = PutUtf8(d, *calc.Whole)))
      return nullptr;
  } else {
    if (!(d = PutUtf8(d, calc.Head)))
      return nullptr;
    std::memset(d, ' ', size_t(calc.Blanks));
    d += calc.Blanks;
    if (!(d = PutUtf8(d, calc.Typed)))
      return nullptr;
    std::memcpy(d, calc.Ascii, size_t(calc.AsciiLen));
    d += calc.AsciiLen;
  }
  *d++ = '\t';
  if (!(d = PutUtf8(d, right)))
    return nullptr;
  *d++ = '\n';
  return d;
}

// The tape as the grid shows it, one line a row, then memory and the errors.
// The rows are written as UTF-8 straight into a buffer that goes to the
// stream's device some 64 KB at a time: a million rows would otherwise cost
// a string operation per piece and the stream's copy and conversion.
void PrintRows(const TapeDocument& doc, QTextStream& out) {
  constexpr qsizetype kChunk = 64 * 1024; // bytes
  // Only rows up to the last used one are printed; a tape with no used row prints nothing here.
  const int last = doc.LastUsedRow();
  QIODevice* const device = out.device();
  // Text already in the stream's buffer, such as the MSG lines keys writes first, must reach the
  // device before the raw bytes, or the lines would come out of order.
  out.flush();
  // The 4 KB beyond the chunk lets a usual row still fit after used has nearly reached kChunk,
  // without a resize.
  QByteArray bytes(kChunk + 4096, Qt::Uninitialized);
  qsizetype used = 0;
  // With a device the bytes bypass the stream; a stream without one, such as one on a string, gets
  // them decoded back to text.
  const auto send = [&] {
    if (device)
      device->write(bytes.constData(), used);
    else
      out << QString::fromUtf8(bytes.constData(), used);
    used = 0;
  };
  QStringEncoder utf8(QStringConverter::Utf8);
  QString line;
  TapeDocument::TCalcCellParts calc;
  TRowNumberText number;
  // The number goes up for every row, whichever way it is written, so the row numbers stay in
  // step.
  for (int row = 1; row <= last; ++row) {
    number.Next();
    char* end = nullptr;
    // Rows at or past RowCount are left to AppendCellText, as is any row PutRow refuses.
    if (row < doc.RowCount()) {
      const QString& left = doc.MemoCell(1, row);
      const QString& right = doc.MemoCell(3, row);
      doc.CalcCellParts(row, calc);
      const qsizetype most = RowBytesAtMost(left, calc, right);
      // Grows to at least double the size so rows longer than the headroom seldom cause repeated
      // resizes.
      if (used + most > bytes.size())
        bytes.resize(std::max(used + most, 2 * bytes.size()));
      end = PutRow(number, left, calc, right, bytes.data() + used);
    }
    if (end) {
      used = end - bytes.constData();
    } else {
      // The fallback writes from bytes+used again, over anything PutRow left behind, with cells 0
      // to 3 separated by tabs and a newline after the last.
      line.resize(0);
      for (int col = 0; col <= 3; ++col) {
        doc.AppendCellText(col, row, line);
        line.append(col < 3 ? u'\t' : u'\n');
      }
      const QByteArray encoded = utf8.encode(line);
      if (used + encoded.size() > bytes.size())
        bytes.resize(used + encoded.size());
      std::memcpy(bytes.data() + used, encoded.constData(), size_t(encoded.size()));
      used += encoded.size();
    }
    // Sends once the buffer holds at least a chunk; the send after the loop writes what is left.
    if (used >= kChunk)
      send();
  }
  send();
}

// The rows, then an M line with the status text, then one ERROR line for each message recorded so
// far.
void PrintTape(const TapeDocument& doc, const MessageRecorder& msgs, QTextStream& out) {
  PrintRows(doc, out);
  out << "M\t" << doc.StatusText(3) << '\n';
  for (const TMsgRecord& m : msgs.Messages())
    out << "ERROR\t" << m.Text << '\n';
}

// Options shared by the commands: --decimal CODE, -o OUT and positional words.
struct Options {
  QString Code;
  bool HaveCode = false;
  QString Output;
  bool HaveOutput = false;
  // Replaced by --tax; keys and verify pass it to the tax keys.
  QString TaxRate = kDefaultTaxRate;
  QStringList Words;
};

// Parses args; an empty problem text means success. allowOutput tells
// whether -o is accepted.
QString ParseOptions(const QStringList& args, bool allowOutput, Options& opt, bool& help) {
  help = false;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // After "--" every argument is a word, whatever it looks like.
    if (optionsEnded) {
      opt.Words << a;
    } else if (a == u"--") {
      // Whatever follows is a word, however it begins: keys such as "--5"
      // and files whose names begin with "-".
      optionsEnded = true;
    } else if (a == u"--decimal" || a == u"--tax" || (allowOutput && a == u"-o")) {
      // An option given as the last argument has no value; a repeated option keeps its last value.
      // Without allowOutput, "-o" falls through to the last branch and becomes a word.
      if (i + 1 >= args.size())
        return a + " needs a value";
      if (a == u"--tax") {
        // args[i] in the message is the rate text, since i was already moved on to it.
        if (!ParseTaxRate(args[++i], opt.TaxRate))
          return "the tax rate must be 0 to 100 with at most three decimals: " + args[i];
      } else if (a == u"-o") {
        opt.Output = args[++i];
        opt.HaveOutput = true;
      } else {
        opt.Code = args[++i];
        opt.HaveCode = true;
      }
    } else if (a == u"--help") {
      // Parsing goes on after --help; TakeOptions looks at help first, so help wins over any
      // problem found later.
      help = true;
    } else if (a.startsWith(u"--") || (allowOutput && a.startsWith(u'-') && a.size() > 1)) {
      // KEYS may well begin with "-" (the minus key), so only "--" names an
      // option there.
      return "unknown option " + a;
    } else {
      opt.Words << a;
    }
  }
  // Checked after the loop, so only the last --decimal counts.
  if (opt.HaveCode && !IsValidDecimalCode(opt.Code))
    return "the decimal code must be nine hexadecimal digits: " + opt.Code;
  return {};
}

// One key of a KEYS string: a plain character or a {Token}.
struct Key {
  QChar Char; // when Token is empty
  QString Token;
};

bool SplitKeys(const QString& keys, std::vector<Key>& out, QString& problem) {
  // Case-sensitive; anything else outside braces is refused.
  static const QString kPlain = QStringLiteral("0123456789.+-*/%=\n");
  static const QStringList kTokens = {"Enter", "BS",   "Del", "00", "000",   "MR",    "M+",
                                      "M-",    "MW",   "MC",  "=%", "Sqrt",  "Sign",  "Up",
                                      "Down",  "Home", "End", "AC", "TaxIn", "TaxOut"};
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QChar c = keys[i];
    if (c == u'{') {
      // The token is the text inside the braces; an unclosed brace takes the rest of the string,
      // e.g. "1{MR" gives the problem "unknown key {MR" without the closing brace.
      const qsizetype close = keys.indexOf(u'}', i + 1);
      const QString token = close < 0 ? keys.mid(i + 1) : keys.mid(i + 1, close - i - 1);
      if (close < 0 || !kTokens.contains(token)) {
        problem = "unknown key {" + token + (close < 0 ? "" : "}");
        return false;
      }
      out.push_back({QChar(), token});
      // The loop's ++i then moves past the closing brace.
      i = close;
    } else if (kPlain.contains(c)) {
      out.push_back({c, {}});
    } else {
      problem = QStringLiteral("unknown key %1").arg(c);
      return false;
    }
  }
  return true;
}

void PressKey(TapeController& ctrl, const Key& key, const QString& taxRate) {
  TapeDocument& doc = ctrl.Doc();
  if (key.Token.isEmpty()) {
    // A newline is the Enter key followed by a carriage return, the same as {Enter}.
    if (key.Char == u'\n') {
      ctrl.GridKey(TGridKey::Enter);
      ctrl.GridChar(u'\r');
    } else {
      ctrl.GridChar(key.Char);
    }
    return;
  }
  const QString& t = key.Token;
  if (t == u"Enter") {
    ctrl.GridKey(TGridKey::Enter);
    ctrl.GridChar(u'\r');
  } else if (t == u"BS") {
    ctrl.GridKey(TGridKey::Backspace);
  } else if (t == u"Del") {
    ctrl.ActC();
  } else if (t == u"00") {
    // {00} and {000} go to MMKey as the numbers 100 and 1000; CheckKey gives them the same
    // numbers.
    ctrl.MMKey(100);
  } else if (t == u"000") {
    ctrl.MMKey(1000);
  } else if (t == u"MR") {
    ctrl.MMKey(cmdMemRecall);
  } else if (t == u"M+") {
    ctrl.MMKey(cmdMemAdd);
  } else if (t == u"M-") {
    ctrl.MMKey(cmdMemSub);
  } else if (t == u"MW") {
    ctrl.MMKey(cmdMemWrite);
  } else if (t == u"MC") {
    ctrl.MMKey(cmdMemClear);
  } else if (t == u"=%") {
    ctrl.MMKey(cmdEqualPct);
  } else if (t == u"Sqrt") {
    ctrl.MMKey(cmdSqrt);
  } else if (t == u"Sign") {
    ctrl.SignExecute();
  } else if (t == u"Up" || t == u"Down") {
    ctrl.GridKey(t == u"Up" ? TGridKey::Up : TGridKey::Down);
    // After GridKey the current cell is set to column 2, one row up or down from CurCellRow as it
    // stands then; a row below 1 leaves it where it is.
    const int row = doc.CurCellRow() + (t == u"Up" ? -1 : 1);
    if (row >= 1)
      doc.SetCurrentCell(2, row);
  } else if (t == u"Home") {
    ctrl.GridKey(TGridKey::Home);
  } else if (t == u"End") {
    ctrl.GridKey(TGridKey::End);
  } else if (t == u"AC") {
    ctrl.ActAC();
  } else if (t == u"TaxIn") {
    // The tax keys act on the document directly with the rate text, not through the controller.
    EnterTaxIn(doc, taxRate);
  } else if (t == u"TaxOut") {
    EnterTaxOut(doc, taxRate);
  }
}

// A key of verify: the keys of a calculator cell. False for the keys that
// move about or edit the tape, which a second keying has no use for.
bool CheckKey(ReKeyCheck& check, const Key& key) {
  if (key.Token.isEmpty()) {
    // Newline and {Enter} both reach the check as a carriage return, as in PressKey.
    check.Char(key.Char == u'\n' ? QChar(u'\r') : key.Char);
    return true;
  }
  // The same numbers PressKey passes to MMKey, plus the two tax tags.
  static const std::map<QString, int> tags = {
      {"00", 100},       {"000", 1000},        {"MR", cmdMemRecall},  {"M+", cmdMemAdd},
      {"M-", cmdMemSub}, {"MW", cmdMemWrite},  {"MC", cmdMemClear},   {"=%", cmdEqualPct},
      {"Sqrt", cmdSqrt}, {"TaxIn", kTagTaxIn}, {"TaxOut", kTagTaxOut}};
  const QString& t = key.Token;
  if (t == u"Enter")
    check.Char(u'\r');
  else if (t == u"BS")
    check.Char(u'\b');
  else if (t == u"Sign")
    check.Sign();
  else if (const auto tag = tags.find(t); tag != tags.end())
    check.Command(tag->second);
  else
    return false;
  return true;
}

// Parses the options; -1 to go on, otherwise the exit status (help or usage).
int TakeOptions(const QStringList& args, bool allowOutput, Options& opt, QTextStream& out,
                QTextStream& err) {
  // Help prints the usage to out and ends with 0 even when the arguments also had a problem.
  bool help = false;
  const QString problem = ParseOptions(args, allowOutput, opt, help);
  if (help) {
    out << kUsage;
    return 0;
  }
  return problem.isEmpty() ? -1 : Usage(err, problem);
}

int Keys(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options opt;
  if (const int status = TakeOptions(args, false, opt, out, err); status >= 0)
    return status;
  // Exactly one word: all keys come as one argument.
  if (opt.Words.size() != 1)
    return Usage(err, "keys needs one KEYS argument");
  std::vector<Key> keys;
  QString keyProblem;
  // A bad key ends with status 2 and the problem alone, without the usage text, unlike verify.
  if (!SplitKeys(opt.Words.first(), keys, keyProblem)) {
    err << "quorvin-cli: " << keyProblem << '\n';
    return 2;
  }

  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  // No preset lookup; the code is upper-cased as the nine-digit hexadecimal code it was checked to
  // be, then applied before any key.
  decimal.FLookUpPresets = false;
  if (opt.HaveCode)
    decimal.FDecimalCode = opt.Code.toUpper();
  TapeDocument doc(msgs, decimal);
  doc.ApplyDecimalCode();
  MemoryClipboard clipboard;
  TrashRecorder trash;
  TapeController ctrl(doc, clipboard, trash, msgs);
  // Typing starts in the calculator column of row 1.
  doc.SetCurrentCell(2, 1);
  for (const Key& key : keys)
    PressKey(ctrl, key, opt.TaxRate);

  // Messages come first, each on one line: a CR LF inside becomes the two characters backslash and
  // n.
  for (const TMsgRecord& m : msgs.Messages()) {
    QString text = m.Text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    out << "MSG\t" << text << '\n';
  }
  // PrintRows flushes the MSG lines before its own bytes; the current row and the memory line
  // follow the rows.
  PrintRows(doc, out);
  out << "CUR\t" << doc.CurRow() << '\n';
  out << "M\t" << doc.StatusText(3) << '\n';
  return 0;
}

// Verify uses it before its definition further down.
QString MessageLines(const QString& text);

int Verify(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options opt;
  if (const int status = TakeOptions(args, false, opt, out, err); status >= 0)
    return status;
  if (opt.Words.size() != 2)
    return Usage(err, "verify needs a file and KEYS");
  std::vector<Key> keys;
  QString keyProblem;
  // Unlike keys, a bad key here prints the usage text too.
  if (!SplitKeys(opt.Words[1], keys, keyProblem))
    return Usage(err, keyProblem);

  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  decimal.FLookUpPresets = false;
  TapeDocument doc(msgs, decimal);
  // An unreadable file is status 2 here, not 1 as in recalc.
  if (doc.ReadCalcFile(opt.Words[0]) != TapeDocument::TOpenResult::Opened) {
    for (const TMsgRecord& m : msgs.Messages())
      err << m.Text << '\n';
    return 2;
  }
  // The tape is worked out again under the given code before the keying is checked against it.
  if (opt.HaveCode) {
    decimal.FPresetName.clear();
    decimal.FDecimalCode = opt.Code.toUpper();
    doc.ApplyDecimalCode();
    doc.Recalc();
  }
  // Cleared so only the keying's refusals are printed after Finish.
  msgs.Clear();
  ReKeyCheck check(doc, decimal, msgs);
  check.SetTaxRate(opt.TaxRate);
  // The first key CheckKey refuses ends the command with status 2; keys before it were fed to the
  // check, but nothing is printed.
  for (const Key& key : keys)
    if (!CheckKey(check, key))
      return Usage(err, "verify cannot use the key {" + key.Token + "}");
  const std::vector<TCheckLine> lines = check.Finish();
  // The keying's refusals, as the window would show them.
  for (const TMsgRecord& m : msgs.Messages())
    err << MessageLines(m.Text) << '\n';
  int agree = 0;
  for (const TCheckLine& line : lines) {
    agree += line.Ok ? 1 : 0;
    // A row keyed after the tape's last row has no tape row and is shown as "-".
    out << (line.TapeRow > 0 ? QString::number(line.TapeRow) : QStringLiteral("-")) << '\t'
        << (line.Ok ? "OK" : "NG") << '\t' << line.TapeText << '\t' << line.KeyedText << '\n';
  }
  out << "verify\t" << agree << '/' << lines.size() << '\n';
  // Zero checked lines also give status 0, since 0 agrees with 0.
  return agree == static_cast<int>(lines.size()) ? 0 : 1;
}

int Eval(const QStringList& args, QTextStream& out, QTextStream& err) {
  // "--help" counts only as the sole argument; any second argument is a usage error.
  if (args.size() == 1 && args.first() == u"--help") {
    out << kUsage;
    return 0;
  }
  if (args.size() != 1)
    return Usage(err, "eval needs one FORMULA argument");
  long double value = 0;
  // The formula is cleaned before evaluation; a formula that cannot be evaluated prints a fixed
  // message and exits with 1.
  if (!EvaluateFormula(CleanFormula(args.first()), value)) {
    err << "式が間違っています。" << '\n';
    return 1;
  }
  out << FormatTapeNumber(TNumberStyle::Plain, value) << '\n';
  return 0;
}

int Recalc(const QStringList& args, QTextStream& out, QTextStream& err) {
  Options opt;
  if (const int status = TakeOptions(args, true, opt, out, err); status >= 0)
    return status;
  // No file and more than one file get different problems.
  if (opt.Words.size() != 1)
    return Usage(err, opt.Words.isEmpty() ? "recalc needs a file" : "only one file can be given");
  const QString& file = opt.Words.first();
  const QString& output = opt.Output;
  const QString& code = opt.Code;
  const bool haveCode = opt.HaveCode;

  MessageRecorder msgs;
  DecimalSettings decimal(msgs);
  decimal.FLookUpPresets = false; // a file's name and code are taken as they stand
  TapeDocument doc(msgs, decimal);
  // Only looked at: a file a window holds may be read.
  if (doc.ReadCalcFile(file) != TapeDocument::TOpenResult::Opened) {
    for (const TMsgRecord& m : msgs.Messages())
      err << m.Text << '\n';
    return 1;
  }
  // The preset name read from the file is cleared along with the code, which replaces the file's
  // own.
  if (haveCode) {
    decimal.FPresetName.clear();
    decimal.FDecimalCode = code.toUpper();
    doc.ApplyDecimalCode();
  }
  // Work the tape out once more with the rule in force, recording only what
  // this walk reports.
  msgs.Clear();
  doc.Recalc();
  // An empty -o names no file: the write refuses it instead of printing.
  if (opt.HaveOutput) {
    // Cleared again so only the write's messages are reported; a successful write prints nothing.
    msgs.Clear();
    if (!doc.WriteCalcFile(output)) {
      for (const TMsgRecord& m : msgs.Messages())
        err << m.Text << '\n';
      return 1;
    }
    return 0;
  }
  // Messages from the recalculation come out as ERROR lines but leave the status 0.
  PrintTape(doc, msgs, out);
  return 0;
}

// The data center's boxes as lines: a box's line breaks become new lines.
QString MessageLines(const QString& text) {
  // E.g. "a\r\nb\r\n\r\n" gives "a\nb": breaks become newlines and trailing ones are dropped, so
  // the caller's own newline ends the line.
  QString t = text;
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  while (t.endsWith(u'\n'))
    t.chop(1);
  return t;
}

int Total(const QStringList& args, QTextStream& out, QTextStream& err) {
  QStringList paths;
  QString words[2]; // left, right
  bool haveWord[2] = {false, false};
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (optionsEnded) {
      paths << a;
    } else if (a == u"--") {
      optionsEnded = true;
    } else if (a == u"--left" || a == u"--right") {
      if (i + 1 >= args.size())
        return Usage(err, a + " needs a word");
      // Index 0 is the left memo, 1 the right; a repeated option keeps its last word.
      const int side = a == u"--right" ? 1 : 0;
      words[side] = args[++i];
      haveWord[side] = true;
      // The window offers the word commands only for a word that is there.
      if (NormaliseWord(words[side]).isEmpty())
        return Usage(err, a + " needs a word that is not blank");
    } else if (a == u"--help") {
      out << kUsage;
      return 0;
    } else if (a.startsWith(u"--")) {
      return Usage(err, "unknown option " + a);
    } else {
      paths << a;
    }
  }
  if (paths.isEmpty())
    return Usage(err, "total needs a file or a folder");

  MessageRecorder msgs;
  PendingList pending(msgs);
  Collection collection(msgs, pending);
  // No one to answer questions: a second file of one name is told about.
  collection.SetQuiet(true);
  // Nothing but the total is printed: the rows it cannot take are not made.
  collection.KeepTotalRowsOnly(haveWord[0] ? words[0] : QString(),
                               haveWord[1] ? words[1] : QString());
  // A folder gives its .csv files; nothing pending after all paths means no .csv file was found.
  for (const QString& path : paths)
    pending.AddPath(path);
  if (pending.Pending().isEmpty()) {
    err << texts::NoCsvFile << '\n';
    return 1;
  }
  collection.CollectPending();
  bool failed = false;
  // Every message goes to err, but only error-kind messages make the status 1.
  for (const TMsgRecord& m : msgs.Messages()) {
    err << MessageLines(m.Text) << '\n';
    failed = failed || m.Kind == TMsgKind::mkError;
  }

  if (haveWord[0] || haveWord[1]) {
    // Both words can be given: the checks from the right word are added to those from the left,
    // after every check was taken off.
    collection.TickNone();
    for (int side = 0; side < 2; ++side)
      if (haveWord[side])
        collection.TickByWord(side == 1, words[side]);
  }
  QStringList unreadable;
  // Rows whose number could not be read are told about on err without changing the status.
  for (const QString& line : collection.BuildShukei(&unreadable))
    out << line << '\n';
  for (const QString& line : unreadable)
    err << MessageLines(texts::NumberNotRead(line)) << '\n';
  return failed ? 1 : 0;
}

// An integer option within its range; false when the text is not one.
bool IntInRange(const QString& text, int low, int high, int& value) {
  // value is set even when out of range or when the text is not a number; only the return value
  // says whether it can be used.
  bool ok = false;
  value = text.toInt(&ok);
  return ok && value >= low && value <= high;
}

int Print(const QStringList& args, QTextStream& out, QTextStream& err, const PrintFunction& print) {
  QStringList files;
  QString output;
  bool haveOutput = false;
  // Top and left stay text until the options are checked, then StartFromText turns them into start
  // positions.
  QString top = QStringLiteral("2.5");
  QString left = QStringLiteral("2.5");
  QString paperName = QStringLiteral("A4");
  bool landscape = false;
  // The print window's defaults.
  TPrintOptions options;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    static const QStringList withValue = {"-o",        "--title", "--top",  "--left",
                                          "--spacing", "--scale", "--paper"};
    if (optionsEnded) {
      files << a;
    } else if (a == u"--") {
      optionsEnded = true;
    } else if (withValue.contains(a)) {
      if (i + 1 >= args.size())
        return Usage(err, a + " needs a value");
      const QString& v = args[++i];
      if (a == u"-o") {
        output = v;
        haveOutput = true;
      } else if (a == u"--title") {
        // A title is added only when --title is given.
        options.AddTitle = true;
        options.Title = v;
      } else if (a == u"--top") {
        top = v;
      } else if (a == u"--left") {
        left = v;
      } else if (a == u"--spacing") {
        // A value in range goes straight into the options; one out of range ends with status 2.
        if (!IntInRange(v, 11, 15, options.GyoKan))
          return Usage(err, "--spacing takes 11 to 15: " + v);
      } else if (a == u"--scale") {
        if (!IntInRange(v, 20, 400, options.Kakudai))
          return Usage(err, "--scale takes 20 to 400: " + v);
      } else {
        // Any other option with a value is --paper; its name is checked once all arguments are
        // read.
        paperName = v;
      }
    } else if (a == u"--no-memo") {
      options.AddMemoH = false;
    } else if (a == u"--no-commands") {
      options.AddMeiRei = false;
    } else if (a == u"--row-numbers") {
      options.AddNNN = true;
    } else if (a == u"--landscape") {
      landscape = true;
    } else if (a == u"--help") {
      out << kUsage;
      return 0;
    } else if (a.startsWith(u'-') && a.size() > 1) {
      return Usage(err, "unknown option " + a);
    } else {
      files << a;
    }
  }
  if (files.size() != 1)
    return Usage(err, files.isEmpty() ? "print needs a file" : "only one file can be given");
  // An empty OUT names no file: the write refuses it.
  if (!haveOutput)
    return Usage(err, "print needs -o OUT.pdf");
  // JIS B5, as Japanese printers name B5.
  static const std::map<QString, TPaperSize> papers{{"A4", TPaperSize::A4},
                                                    {"A3", TPaperSize::A3},
                                                    {"B5", TPaperSize::JisB5},
                                                    {"Letter", TPaperSize::Letter}};
  // Matched case-sensitively, so "a4" is refused.
  const auto paper = papers.find(paperName);
  if (paper == papers.end())
    return Usage(err, "--paper takes A4, A3, B5 or Letter: " + paperName);
  // A PDF must not take the place of a calculation, this one or another.
  if (const QString refused = RefusePrintOutput(files.first(), output); !refused.isEmpty()) {
    err << refused << '\n';
    return 1;
  }
  // The pages are laid out by the print module, which the program loads
  // only to print.
  if (!print) {
    err << "quorvin-cli: print has no page module to lay the pages out with\n";
    return 1;
  }
  options.Top = StartFromText(top);
  options.Left = StartFromText(left);
  // The job is built as file, output, options, paper and orientation; the print function's return
  // value is the exit status.
  return print({files.first(), output, options, paper->second, landscape}, out, err);
}

} // namespace

int Run(const QStringList& args, QTextStream& out, QTextStream& err, const PrintFunction& print) {
  // No arguments: the bare usage text on err and status 2.
  if (args.isEmpty())
    return Usage(err, QString());
  const QString& command = args.first();
  if (command == u"--help" || command == u"-h" || command == u"help") {
    out << kUsage;
    return 0;
  }
  // Print needs the caller's PrintFunction, so its entry is a lambda that captures print by
  // reference; the others take the shared signature as they are.
  const std::map<QString, std::function<int(const QStringList&, QTextStream&, QTextStream&)>>
      commands{{"recalc", Recalc},
               {"keys", Keys},
               {"eval", Eval},
               {"total", Total},
               {"print", [&print](const QStringList& a, QTextStream& o,
                                  QTextStream& e) { return Print(a, o, e, print); }},
               {"verify", Verify}};
  const auto it = commands.find(command);
  if (it == commands.end())
    return Usage(err, "unknown command " + command);
  // The command sees its arguments without its own name.
  return it->second(args.mid(1), out, err);
}

} // namespace quorvin::cli
