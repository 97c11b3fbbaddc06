// Every help context number the program uses has a page. The numbers are gathered
// without a list kept here: from the action tables at run time, and from the source
// files by the forms the code gives a help context in, so that a new message, menu
// or window with a number of its own and no page fails this test.

#include "core/datacenter/pendinglist.h"
#include "core/printing/printtexts.h"
#include "core/tape/tapecommands.h"
#include "ui/datacenter/dcactiontable.h"
#include "ui/help/helpviewer.h"
#include "ui/main/actiontable.h"
#include "ui/main/memomenus.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef QUORVIN_SOURCE_DIR
#error "QUORVIN_SOURCE_DIR must name the program's source folder"
#endif

namespace quorvin {
namespace {

// The help contexts found, each with where it was found.
struct TScan {
  std::map<int, QStringList> Contexts;
  // Names in a help position whose number no source file defines.
  QStringList Unresolved;
};

// A number or a name (with its namespace) standing where a help context goes.
const QString kValue = QStringLiteral(R"((\d+|[A-Za-z_][\w:]*))");

// Where the code gives a help context:
//   ShowHelp(n)                      a window's help button or F1
//   HelpContext = n;                 a message record filled field by field
//   setProperty("helpContext", n)    a menu item
//   {kind, text, n, mbOK | mbHelp}   a message record: the field before the buttons
const QRegularExpression kPositions[] = {
    QRegularExpression(QStringLiteral(R"(ShowHelp\(\s*)") + kValue + QStringLiteral(R"(\s*\))")),
    QRegularExpression(QStringLiteral(R"(\bHelpContext\s*=\s*)") + kValue +
                       QStringLiteral(R"(\s*;)")),
    QRegularExpression(QStringLiteral(R"("helpContext"\s*,\s*)") + kValue +
                       QStringLiteral(R"(\s*\))")),
    QRegularExpression(QStringLiteral(R"(,\s*)") + kValue +
                       QStringLiteral(R"(\s*,\s*(?:mb[A-Z]\w*|\w*[Bb]uttons)\b)")),
};

// Constants: "kName = n" and "kName[4] = {n, m, ...}". Those named kHelp... are help
// contexts wherever they are used; others count when they stand in a help position.
const QRegularExpression kDefinition(
    QStringLiteral(R"(\b(k\w+)\s*(?:\[\w*\])?\s*=\s*\{?\s*(\d+(?:\s*,\s*\d+)*)\s*\}?\s*;)"));

QList<int> Numbers(const QString& list) {
  QList<int> out;
  for (const QString& n : list.split(u',', Qt::SkipEmptyParts))
    out << n.trimmed().toInt();
  return out;
}

// files: a file's name and its text.
TScan ScanSources(const QMap<QString, QString>& files) {
  QMap<QString, QList<int>> defined;
  for (auto f = files.begin(); f != files.end(); ++f)
    for (auto it = kDefinition.globalMatch(f.value()); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      defined[m.captured(1)] += Numbers(m.captured(2));
    }

  TScan scan;
  const auto add = [&scan](int context, const QString& where) { scan.Contexts[context] << where; };
  for (auto f = files.begin(); f != files.end(); ++f) {
    for (auto it = kDefinition.globalMatch(f.value()); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      if (m.captured(1).startsWith(QLatin1String("kHelp")))
        for (int n : Numbers(m.captured(2)))
          add(n, f.key() + QStringLiteral(": ") + m.captured(1));
    }
    for (const QRegularExpression& position : kPositions)
      for (auto it = position.globalMatch(f.value()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString value = m.captured(1);
        if (value.front().isDigit()) {
          add(value.toInt(), f.key() + QStringLiteral(": ") + m.captured(0).simplified());
          continue;
        }
        // Plain variables (ctx, context) pass on a number given elsewhere.
        const QString name = value.section(QStringLiteral("::"), -1);
        if (!name.startsWith(u'k'))
          continue;
        if (!defined.contains(name)) {
          scan.Unresolved << f.key() + QStringLiteral(": ") + value;
          continue;
        }
        for (int n : defined.value(name))
          add(n, f.key() + QStringLiteral(": ") + name);
      }
  }
  return scan;
}

std::set<int> ContextsOf(const TScan& scan) {
  std::set<int> out;
  for (const auto& [context, where] : scan.Contexts)
    out.insert(context);
  return out;
}

// The forms the scan must understand, each in a line of code as the program writes it.
struct TScanCase {
  const char* Name;
  const char* Source;
  std::set<int> Contexts;
  int Unresolved = 0;
};

const TScanCase kScanCases[] = {
    {"a number in a message record",
     "FMessages.ShowMsg({TMsgKind::mkError, texts::Foo(a, b), 777, mbOK | mbHelp});",
     {777}},
    {"a number before buttons held in a variable",
     "ShowMsg({TMsgKind::mkError, text, 783, errorButtons, TMsgPlace::DataCenterCorner});",
     {783}},
    {"a help constant, defined and not yet used", "inline constexpr int kHelpFoo = 778;", {778}},
    {"a table of help constants",
     "constexpr int kHelpPages[4] = {410, 475, 480, 500};",
     {410, 475, 480, 500}},
    {"a constant of another name in a message record",
     "constexpr int kFooTopic = 779;\n"
     "ShowMsg({TMsgKind::mkInformation, texts::Foo, kFooTopic, mbOK});",
     {779}},
    {"a constant with its namespace",
     "inline constexpr int kBarTopic = 784;\nShowMsg({k, t, texts::kBarTopic, mbYes | mbNo});",
     {784}},
    {"a number given to ShowHelp", "[this] { FMain.ShowHelp(780); });", {780}},
    {"a number given to a record's field", "msg.HelpContext = 781;", {781}},
    {"a menu item's help context", "action->setProperty(\"helpContext\", 782);", {782}},
    {"a variable passing a context on", "[this](int ctx) { FMain.ShowHelp(ctx); }", {}},
    {"an unrelated constant", "constexpr int kDesignWidth = 250;", {}},
    {"a name no file defines", "FMain.ShowHelp(kNowhere);", {}, 1},
};

TEST(HelpContextScan, FindsEveryFormTheCodeGivesAContextIn) {
  for (const TScanCase& c : kScanCases) {
    SCOPED_TRACE(c.Name);
    const TScan scan = ScanSources({{QStringLiteral("case.cpp"), QString::fromUtf8(c.Source)}});
    EXPECT_EQ(ContextsOf(scan), c.Contexts);
    EXPECT_EQ(scan.Unresolved.size(), c.Unresolved);
  }
}

TEST(HelpContextScan, ResolvesAConstantDefinedInAnotherFile) {
  const TScan scan = ScanSources({
      {QStringLiteral("texts.h"), QStringLiteral("inline constexpr int kTopicQux = 785;")},
      {QStringLiteral("window.cpp"), QStringLiteral("FMain.ShowHelp(texts::kTopicQux);")},
  });
  EXPECT_EQ(ContextsOf(scan), std::set<int>{785});
  EXPECT_TRUE(scan.Unresolved.isEmpty());
}

QMap<QString, QString> ProgramSources() {
  const QString root = QStringLiteral(QUORVIN_SOURCE_DIR);
  QMap<QString, QString> files;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
      files.insert(path.mid(root.size() + 1), QString::fromUtf8(f.readAll()));
  }
  return files;
}

std::string Where(const QStringList& places) {
  return places.join(QStringLiteral("; ")).toStdString();
}

TEST(HelpContexts, EveryContextTheProgramUsesHasAPage) {
  const QMap<QString, QString> files = ProgramSources();
  ASSERT_GT(files.size(), 50) << "source folder " << QUORVIN_SOURCE_DIR;
  TScan scan = ScanSources(files);
  EXPECT_TRUE(scan.Unresolved.isEmpty())
      << "help contexts whose number the scan cannot tell: " << Where(scan.Unresolved);

  // The scan reached the core and the windows: contexts from both are among its finds.
  for (int known : {kHelpCalcError, texts::kHelpPrint, texts::kHelpCollect, kHelpCollection,
                    kHelpMemo, kHelpInplace})
    EXPECT_TRUE(scan.Contexts.count(known)) << "context " << known << " not found by the scan";

  for (const auto* table : {&ActionTable(), &DcActionTable()})
    for (const TActionDef& def : *table)
      scan.Contexts[def.Help] << QStringLiteral("action ") + QLatin1String(def.Name);

  for (const auto& [context, where] : scan.Contexts)
    EXPECT_FALSE(HelpUrl(context).isEmpty())
        << "context " << context << " has no help page; used at " << Where(where);
}

} // namespace
} // namespace quorvin
