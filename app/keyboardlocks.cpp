#include "app/keyboardlocks.h"

#include <QGuiApplication>

// After Qt: the X headers define macros that clash with Qt's names.
#include <X11/XKBlib.h>

namespace {
// The bit of the named indicator in the indicator state; 0 when the server has none.
unsigned IndicatorBit(Display* display, const char* name)
{
    int index = -1;
    const Atom atom = XInternAtom(display, name, False);
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) || index < 0 || index > 31)
        return 0;
    return 1u << unsigned(index);
}

struct IndicatorBits {
    unsigned caps;
    unsigned num;
    unsigned scroll;
};
} // namespace

std::optional<KeyboardLocks> ReadKeyboardLocks()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    // The indicators' places do not change while the program runs.
    static const IndicatorBits bits{IndicatorBit(display, "Caps Lock"), IndicatorBit(display, "Num Lock"),
                                    IndicatorBit(display, "Scroll Lock")};
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    return KeyboardLocks{(state & bits.caps) != 0, (state & bits.num) != 0, (state & bits.scroll) != 0};
}
