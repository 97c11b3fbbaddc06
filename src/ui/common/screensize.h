#pragma once
// How large a screen's pixels are on the glass, for views drawn at true size.
// Qt's figure for a screen comes from RandR on X11, which is the monitor's
// measured size on real hardware but a made-up 96 dpi on virtual servers
// (Xvfb, some VMs); the X core screen then often holds the size the server
// was actually given. The choice between the two is a pure function so it
// can be checked case by case; ScreenMmPerDevicePixel asks the platform.

class QScreen;

namespace quorvin {

// Millimetres per device pixel across a screen: Qt's width (qtMm over qtPx
// device pixels) unless that is exactly the 96-dpi stand-in and the X core
// screen (coreMm over corePx) of a one-screen display is the same surface
// with a different size that is neither implausible nor itself a stock
// resolution. Pass coreMm = 0 where there is no X core screen. Gives 0 when
// Qt knows no width.
double MmPerDevicePixel(double qtMm, double qtPx, double coreMm, double corePx, int screens);

// The same for a screen of the running application, asking the X server for
// its core screen when the application runs on X11.
double ScreenMmPerDevicePixel(const QScreen& screen);

} // namespace quorvin
