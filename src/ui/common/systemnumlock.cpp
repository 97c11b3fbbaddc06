#include "ui/common/systemnumlock.h"

#include <QGuiApplication>
#include <QString>

#ifdef QUORVIN_HAVE_X11
// Xlib defines plain words (None, Bool, Status, KeyPress, ...) as macros, so it
// comes after every Qt header and those words are undefined again below. Where
// Xlib's prototypes want Bool or Status, int is what they mean.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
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

#ifdef QUORVIN_HAVE_X11
namespace {

// The key on the X server the program's windows are on. It keeps a connection
// of its own rather than borrowing Qt's, so nothing here depends on Qt's
// private native interface and nothing Qt caches is disturbed.
class X11NumLockKey : public NumLockKey {
public:
  explicit X11NumLockKey(Display* display) : FDisplay(display) {}
  ~X11NumLockKey() override { XCloseDisplay(FDisplay); }
  X11NumLockKey(const X11NumLockKey&) = delete;
  X11NumLockKey& operator=(const X11NumLockKey&) = delete;

  // What the keypad obeys is the locked Num Lock modifier (usually Mod2), so
  // that is read first: the keysym's modifier bit in the server's locked
  // modifiers. The keyboard light is what the user sees, but its name and its
  // tie to the modifier come from the keymap; it is asked only when no
  // modifier carries Num Lock at all.
  TNumLock State() const override {
    const unsigned int mask = XkbKeysymToModifiers(FDisplay, XK_Num_Lock);
    if (mask != 0) {
      XkbStateRec state{};
      if (XkbGetState(FDisplay, XkbUseCoreKbd, &state) == Success)
        return (state.locked_mods & mask) ? TNumLock::On : TNumLock::Off;
    }
    const Atom name = XInternAtom(FDisplay, "Num Lock", 1 /* only if it exists */);
    int on = 0;
    if (name != 0 && XkbGetNamedIndicator(FDisplay, name, nullptr, &on, nullptr, nullptr))
      return on ? TNumLock::On : TNumLock::Off;
    return TNumLock::Unknown;
  }

  bool Press() override {
    const KeyCode code = XKeysymToKeycode(FDisplay, XK_Num_Lock);
    if (code == 0)
      return false;
    XTestFakeKeyEvent(FDisplay, code, 1, CurrentTime);
    XTestFakeKeyEvent(FDisplay, code, 0, CurrentTime);
    // Wait until the server has taken both events, so a State() that follows
    // already sees the new state.
    XSync(FDisplay, 0);
    return true;
  }

private:
  Display* FDisplay;
};

std::unique_ptr<NumLockKey> MakeX11Key() {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return nullptr;
  int opcode = 0, event = 0, error = 0;
  int major = XkbMajorVersion, minor = XkbMinorVersion;
  int testEvent = 0, testError = 0, testMajor = 0, testMinor = 0;
  if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor) ||
      !XTestQueryExtension(display, &testEvent, &testError, &testMajor, &testMinor)) {
    XCloseDisplay(display);
    return nullptr;
  }
  return std::make_unique<X11NumLockKey>(display);
}

} // namespace
#endif

std::unique_ptr<NumLockKey> MakeSystemNumLockKey() {
#ifdef QUORVIN_HAVE_X11
  if (auto key = MakeX11Key())
    return key;
#endif
  return std::make_unique<NoNumLockKey>();
}

} // namespace quorvin
