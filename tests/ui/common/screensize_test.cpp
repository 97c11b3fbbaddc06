// Which of the two sizes an X server reports is taken as the screen's own.
#include "ui/common/screensize.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quorvin;

namespace {

struct SizeCase {
  const char* What;
  double QtMm, QtPx, CoreMm, CorePx;
  int Screens;
  double WantMm, WantPx; // the millimetres per pixel expected, as mm over px
};

const SizeCase kCases[] = {
    // Xvfb -dpi 192 at scale two: RandR's output is a stand-in 96 dpi, the
    // core screen is what the server was given.
    {"virtual server told its resolution", 723, 2732, 361, 2732, 1, 361, 2732},
    {"stand-in within a millimetre of 96 dpi", 722, 2732, 361, 2732, 1, 361, 2732},
    {"fractional scale leaves the geometry short", 723, 2731.5, 361, 2732, 1, 361, 2732},
    // Real monitor under Xorg: RandR carries the measured size, the core
    // screen is made up.
    {"measured monitor beside a made-up core", 597, 2560, 677, 2560, 1, 597, 2560},
    {"measured monitor beside a true core", 597, 2560, 590, 2560, 1, 597, 2560},
    // Cases where the core screen is no better.
    {"core also at 96 dpi", 339, 1280, 339, 1280, 1, 339, 1280},
    {"Xvfb told nothing: core at its stock 100 dpi", 339, 1280, 325, 1280, 1, 339, 1280},
    {"core at the old stock 75 dpi", 339, 1280, 433, 1280, 1, 339, 1280},
    {"two monitors share one core screen", 508, 1920, 720, 3840, 2, 508, 1920},
    {"core wider than this screen", 508, 1920, 400, 3840, 1, 508, 1920},
    {"core of a broken size", 723, 2732, 1, 2732, 1, 723, 2732},
    {"core of no size", 723, 2732, 0, 2732, 1, 723, 2732},
    {"no X core screen (offscreen, Wayland)", 211.67, 800, 0, 0, 1, 211.67, 800},
    {"Qt knows no width", 0, 2732, 361, 2732, 1, 0, 1},
};

} // namespace

TEST(ScreenSize, PicksTheScreensOwnSize) {
  for (const SizeCase& c : kCases) {
    SCOPED_TRACE(c.What);
    const double got = MmPerDevicePixel(c.QtMm, c.QtPx, c.CoreMm, c.CorePx, c.Screens);
    EXPECT_NEAR(got, c.WantMm / c.WantPx, 1e-12);
  }
}

// What a ruler shows: A4's 210 mm across on the 192-dpi virtual screen.
TEST(ScreenSize, A4AtTrueSizeOnA192DpiScreen) {
  const double mmPerPx = MmPerDevicePixel(723, 2732, 361, 2732, 1);
  EXPECT_EQ(std::lround(210 / mmPerPx), 1589);
}
