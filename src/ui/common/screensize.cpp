#include "ui/common/screensize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <cmath>
#include <initializer_list>

#ifdef QUORVIN_HAVE_X11
// Xlib after every Qt header: it defines plain words as macros.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
#undef FontChange
#undef CursorShape
#undef Unsorted
#endif

namespace quorvin {

namespace {

// Servers store whole millimetres, so a width made from a resolution is off
// by up to half a millimetre from the exact figure.
constexpr double kMmRounding = 1.0;

bool MadeFromDpi(double mm, double px, double dpi) {
  return std::abs(mm - px * 25.4 / dpi) <= kMmRounding;
}

} // namespace

double MmPerDevicePixel(double qtMm, double qtPx, double coreMm, double corePx, int screens) {
  if (!(qtMm > 0) || !(qtPx > 0))
    return 0;
  const double qt = qtMm / qtPx;
  if (!MadeFromDpi(qtMm, qtPx, 96))
    return qt;
  // The core screen spans every monitor, so it says nothing about one of
  // several; and it must be this screen's surface, pixel for pixel (a
  // fractional scale may leave the geometry a pixel short).
  if (screens != 1 || !(coreMm > 0) || !(corePx > 0) || std::abs(corePx - qtPx) > 2)
    return qt;
  if (std::abs(coreMm - qtMm) <= kMmRounding)
    return qt;
  // A server that was told nothing reports a stock resolution (Xorg 96 or,
  // in old versions, 75; Xvfb and Xephyr 100): no better than Qt's figure.
  for (const double dpi : {75.0, 96.0, 100.0})
    if (MadeFromDpi(coreMm, corePx, dpi))
      return qt;
  // Anything outside a wall-sized television and a phone is a broken figure.
  const double dpi = corePx * 25.4 / coreMm;
  if (dpi < 30 || dpi > 1200)
    return qt;
  return coreMm / corePx;
}

double ScreenMmPerDevicePixel(const QScreen& screen) {
  const double qtMm = screen.physicalSize().width();
  const double qtPx = screen.geometry().width() * screen.devicePixelRatio();
  double coreMm = 0;
  double corePx = 0;
#ifdef QUORVIN_HAVE_X11
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // Qt's own connection where Qt was built with Xlib; a short one of our
    // own otherwise, to the same server the windows are on.
    Display* display = nullptr;
    bool own = false;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
      display = x11->display();
    if (!display) {
      display = XOpenDisplay(nullptr);
      own = display != nullptr;
    }
    if (display) {
      const int number = DefaultScreen(display);
      coreMm = DisplayWidthMM(display, number);
      corePx = DisplayWidth(display, number);
      if (own)
        XCloseDisplay(display);
    }
  }
#endif
  return MmPerDevicePixel(qtMm, qtPx, coreMm, corePx,
                          static_cast<int>(QGuiApplication::screens().size()));
}

} // namespace quorvin
