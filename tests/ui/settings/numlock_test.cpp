// The system's Num Lock key where there is no X server to ask.

#include "ui/common/systemnumlock.h"

#include <QtTest>

using namespace quorvin;

class SystemNumLockTest : public QObject {
  Q_OBJECT

private slots:
  void offscreenKnowsNothing();
};

void SystemNumLockTest::offscreenKnowsNothing() {
  QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  auto key = MakeSystemNumLockKey();
  QCOMPARE(key->State(), TNumLock::Unknown);
  QVERIFY(!key->Press());
  QCOMPARE(key->State(), TNumLock::Unknown);
}

QTEST_MAIN(SystemNumLockTest)
#include "numlock_test.moc"
