// The decimal-processing page of the settings dialog driven through its
// widgets: rule drop-downs, registering with the name dialog, the preset
// actions' enabling, reordering by drop, and filling without writing back.
#include "core/decimal/decimalpage.h"
#include "core/decimal/decimalsettings.h"
#include "core/decimal/roundrule.h"
#include "ui/settings/decimalpagewidget.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace quorvin;

// init builds a new temporary folder, settings, page and widget for each case. cleanup destroys
// them in reverse order, since the widget refers to the page and the page to the settings.
class DecimalPageTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> FDir;
  MessageRecorder FMessages;
  std::unique_ptr<DecimalSettings> FSettings;
  std::unique_ptr<DecimalPage> FPage;
  std::unique_ptr<DecimalPageWidget> FWidget;
  // What the fake name dialog answers; a null string cancels it.
  QString FAnswer;
  QString FAskedTitle;
  QWidget* FAskedAnchor = nullptr;

  QListWidget* List() const { return FWidget->PresetList(); }
  QStringList ListNames() const {
    QStringList names;
    for (int i = 0; i < List()->count(); ++i)
      names << List()->item(i)->text();
    return names;
  }
  // Rows are counted from 1. The combo is the index widget in column 1 of table row row-1, and the
  // result is null when that cell holds no combo.
  QComboBox* RuleCombo(int row) const {
    QTableWidget* table = FWidget->RuleEditor();
    return qobject_cast<QComboBox*>(table->indexWidget(table->model()->index(row - 1, 1)));
  }
  QPoint ItemCentre(int row) const { return List()->visualItemRect(List()->item(row)).center(); }

private slots:
  // Test mode sends standard-path lookups to test locations, away from the user's own files.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    const QString docs = FDir->path() + QStringLiteral("/docs");
    QVERIFY(QDir().mkpath(docs));
    FMessages.Clear();
    FSettings = std::make_unique<DecimalSettings>(FMessages);
    FSettings->FirstStart = true;
    // With FirstStart set, loading from the empty docs folder yields one preset, 会計, as the
    // expected lists show; 甲 and 乙 are then added.
    QCOMPARE(FSettings->LoadPresets(docs), DecimalSettings::LoadResult::Loaded);
    FSettings->FPresets << QStringLiteral("甲=100000000") << QStringLiteral("乙=00000000F");
    FPage = std::make_unique<DecimalPage>(*FSettings, FMessages);
    FAnswer.clear();
    FAskedTitle.clear();
    FAskedAnchor = nullptr;
    FWidget = std::make_unique<DecimalPageWidget>(
        *FPage, [this](const QString& title, const QString&, QString& name, QWidget* anchor) {
          FAskedTitle = title;
          FAskedAnchor = anchor;
          if (FAnswer.isNull())
            return false;
          name = FAnswer;
          return true;
        });
    FWidget->resize(640, 400);
    FWidget->show();
    FWidget->ShowPage();
  }

  void cleanup() {
    // The widget goes before the page and the page before the settings, so nothing outlives what
    // it refers to.
    FWidget.reset();
    FPage.reset();
    FSettings.reset();
    FDir.reset();
  }

  void choosingARuleTextUpdatesImageAndCode_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("pageCode");
    // "code" is the index in the 16-entry pick list, and pageCode has one character per rule. For
    // example, row 9 with code 15 puts "F" in the ninth place, and row 4 with code 8 puts "8" in
    // the fourth.
    QTest::newRow("＝ truncated at the first place shows no decimals")
        << 1 << 1 << false << QStringLiteral("＝ *. ") << QStringLiteral("100000000");
    QTest::newRow("√ rounded up at the fifth place shows four question marks")
        << 9 << 15 << false << QStringLiteral("＝ *.????") << QStringLiteral("00000000F");
    QTest::newRow("ＭＷ half up at the third place shows two question marks")
        << 4 << 8 << false << QStringLiteral("＝ *.??") << QStringLiteral("000800000");
    QTest::newRow("arrow keys in a closed drop-down choose and commit each step")
        << 2 << 3 << true << QStringLiteral("＝ *.??") << QStringLiteral("030000000");
  }

  void choosingARuleTextUpdatesImageAndCode() {
    QFETCH(int, row);
    QFETCH(int, code);
    QFETCH(bool, byKeys);
    QFETCH(QString, image);
    QFETCH(QString, pageCode);
    // Before any change, every rule is at entry 0 and the image reads "＝ *.*".
    QCOMPARE(FWidget->AnswerImageLabel()->text(), QStringLiteral("＝ *.*"));
    QComboBox* combo = RuleCombo(row);
    QVERIFY(combo);
    QCOMPARE(combo->count(), 16);
    QCOMPARE(combo->currentIndex(), 0);
    if (byKeys) {
      // Each Down press on a closed combo moves one entry and commits it, so code presses land on
      // entry code.
      for (int i = 0; i < code; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    } else {
      // What the open list does when the user clicks an entry.
      combo->setCurrentIndex(code);
      // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
      // signal is emitted by hand.
      emit combo->activated(code);
    }
    QCOMPARE(FPage->RulesToCode(), pageCode);
    QCOMPARE(FWidget->AnswerImageLabel()->text(), image);
    // The table cell's text and the combo's current text must both follow the choice.
    QCOMPARE(FWidget->RuleEditor()->item(row - 1, 1)->text(), RulePickList().at(code));
    QCOMPARE(RuleCombo(row)->currentText(), RulePickList().at(code));
  }

  void registeringAddsTheNameAndSelectsIt_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("regName");
    QTest::addColumn<int>("selected");
    const QStringList before{QStringLiteral("会計"), QStringLiteral("甲"), QStringLiteral("乙")};
    // The new name goes last, at index 3, and becomes both the selection and the current name.
    QTest::newRow("a new name is added at the end, selected and made current")
        << QStringLiteral("新規") << before + QStringList{QStringLiteral("新規")}
        << QStringLiteral("新規") << 3;
    // A cancelled dialog leaves the list as it was with nothing selected, and the current name
    // stays "（無題）".
    QTest::newRow("a cancelled dialog registers nothing")
        << QString() << before << QStringLiteral("（無題）") << -1;
  }

  void registeringAddsTheNameAndSelectsIt() {
    QFETCH(QString, answer);
    QFETCH(QStringList, names);
    QFETCH(QString, regName);
    QFETCH(int, selected);
    FAnswer = answer;
    FWidget->Action(QStringLiteral("ActRegInpName"))->trigger();
    QCOMPARE(FAskedTitle, QStringLiteral("名前の入力"));
    // The name dialog is anchored on the upper toolbar.
    QCOMPARE(FAskedAnchor, FWidget->UpperToolBar());
    QCOMPARE(ListNames(), names);
    QCOMPARE(FPage->PresetNames(), names);
    QCOMPARE(List()->currentRow(), selected);
    QCOMPARE(List()->selectedItems().size(), selected >= 0 ? 1 : 0);
    QCOMPARE(FWidget->RegNameLabel()->text(), regName);
    // Deleting is possible only while a preset is selected.
    QCOMPARE(FWidget->Action(QStringLiteral("ActRegDel"))->isEnabled(), selected >= 0);
  }

  // The current name is a static field: a longer name moves nothing on the page.
  void aLongerNameMovesNoControl_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("one character") << QStringLiteral("丙");
    QTest::newRow("a long name") << QStringLiteral("経理部の月末締め用・切り捨て三桁");
    QTest::newRow("a long ASCII name") << QStringLiteral("Monthly closing, rounded down 3");
  }
  void aLongerNameMovesNoControl() {
    QFETCH(QString, name);
    // The short wait lets the layout settle before positions are taken.
    QTest::qWait(20);
    const auto places = [this] {
      QList<QRect> rects;
      for (QWidget* w : QList<QWidget*>{FWidget->RegNameLabel(), FWidget->UpperToolBar(),
                                        FWidget->RuleEditor(), FWidget->AnswerImageLabel(), List()})
        rects << QRect(w->mapTo(FWidget.get(), QPoint(0, 0)), w->size());
      return rects;
    };
    const QList<QRect> before = places();
    FAnswer = name;
    FWidget->Action(QStringLiteral("ActRegInpName"))->trigger();
    QCOMPARE(FWidget->RegNameLabel()->text(), name);
    QCoreApplication::processEvents();
    QCOMPARE(places(), before);
    // The tooltip carries the full name, in case the static field cuts it off.
    QCOMPARE(FWidget->RegNameLabel()->toolTip(), name);
  }

  void presetActionsNeedASelectedPreset() {
    const QStringList needSelection{QStringLiteral("ActSetFromReg"), QStringLiteral("ActEditName"),
                                    QStringLiteral("ActRegDel")};
    for (const QString& name : needSelection)
      QVERIFY2(!FWidget->Action(name)->isEnabled(), qPrintable(name));
    QVERIFY(FWidget->Action(QStringLiteral("ActRegClear"))->isEnabled());
    QVERIFY(FWidget->Action(QStringLiteral("ActRegInpName"))->isEnabled());

    // Clicking the third item selects 乙, at index 2.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, ItemCentre(2));
    QCOMPARE(FPage->Selected(), 2);
    for (const QString& name : needSelection)
      QVERIFY2(FWidget->Action(name)->isEnabled(), qPrintable(name));

    FWidget->Action(QStringLiteral("ActSetFromReg"))->trigger();
    QCOMPARE(FWidget->RegNameLabel()->text(), QStringLiteral("乙"));
    QCOMPARE(FWidget->AnswerImageLabel()->text(), QStringLiteral("＝ *.????"));
    QCOMPARE(RuleCombo(9)->currentText(), RulePickList().at(15));

    // Deleting 乙 leaves two names and clears the selection, which disables the three actions
    // again.
    FWidget->Action(QStringLiteral("ActRegDel"))->trigger();
    QCOMPARE(ListNames(), (QStringList{QStringLiteral("会計"), QStringLiteral("甲")}));
    QCOMPARE(FPage->Selected(), -1);
    QVERIFY(List()->selectedItems().isEmpty());
    for (const QString& name : needSelection)
      QVERIFY2(!FWidget->Action(name)->isEnabled(), qPrintable(name));
  }

  // Positions -1 stand for the empty space below the last item.
  void dropMovesThePresetUnderTheDragStart_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    const QString a = QStringLiteral("会計"), b = QStringLiteral("甲"), c = QStringLiteral("乙");
    QTest::newRow("first onto third moves it to third place")
        << 0 << 2 << QStringList{b, c, a} << 2;
    QTest::newRow("third onto first moves it to first place")
        << 2 << 0 << QStringList{c, a, b} << 0;
    QTest::newRow("a drop below the last item moves nothing")
        << 0 << -1 << QStringList{a, b, c} << -1;
    QTest::newRow("a drag from below the last item moves nothing")
        << -1 << 1 << QStringList{a, b, c} << -1;
  }

  void dropMovesThePresetUnderTheDragStart() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    const QRect last = List()->visualItemRect(List()->item(List()->count() - 1));
    // The point lies 10 pixels below the last item; it is checked to fall inside the viewport but
    // on no item.
    const QPoint below(last.left() + 5, last.bottom() + 10);
    QVERIFY(List()->viewport()->rect().contains(below));
    QVERIFY(!List()->itemAt(below));
    const QPoint start = from >= 0 ? ItemCentre(from) : below;
    const QPoint end = to >= 0 ? ItemCentre(to) : below;
    // DropAt returns true only when something moved; the moved preset then ends up selected at its
    // new place. For example, the first item dropped onto the third gives 甲, 乙, 会計 with index 2
    // selected.
    QCOMPARE(FWidget->DropAt(start, end), selected >= 0);
    QCOMPARE(ListNames(), names);
    QCOMPARE(FPage->PresetNames(), names);
    QCOMPARE(FPage->Selected(), selected);
    QCOMPARE(List()->currentRow(), selected);
  }

  void fillingThePageNeverWritesBack() {
    // These values are set on the settings directly, so the widget has not seen them.
    FSettings->FPresetName = QStringLiteral("会計");
    FSettings->FDecimalCode = QStringLiteral("00001B000");
    // The list shows one selection while the page holds another and a preset
    // the list has not seen yet: filling must take the page's, not report the
    // list's own changes back into it.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, ItemCentre(0));
    QCOMPARE(FPage->Selected(), 0);
    FSettings->FPresets << QStringLiteral("丙=000000005");
    // 丙 exists only in the settings, and the page selects index 3 while the list still shows index
    // 0.
    FPage->Select(3);

    // ShowPage fills every widget from the page: the list gains 丙 with index 3 selected, and the
    // code and name come from the settings.
    FWidget->ShowPage();
    QCOMPARE(FPage->Selected(), 3);
    QCOMPARE(List()->currentRow(), 3);
    QCOMPARE(ListNames().last(), QStringLiteral("丙"));
    QCOMPARE(FPage->RulesToCode(), QStringLiteral("00001B000"));
    QCOMPARE(FWidget->RegNameLabel()->text(), QStringLiteral("会計"));
    // The code "00001B000" shows as "＝ *. ".
    QCOMPARE(FWidget->AnswerImageLabel()->text(), QStringLiteral("＝ *. "));
    for (int row = 1; row <= kRuleCount; ++row) {
      QCOMPARE(FWidget->RuleEditor()->item(row - 1, 1)->text(), FPage->RuleText(row));
      QCOMPARE(RuleCombo(row)->currentText(), FPage->RuleText(row));
    }

    // Refresh must also leave the page's selection and code as they were.
    FWidget->Refresh();
    QCOMPARE(FPage->Selected(), 3);
    QCOMPARE(FPage->RulesToCode(), QStringLiteral("00001B000"));
  }
};

QTEST_MAIN(DecimalPageTest)
#include "decimalpage_test.moc"
