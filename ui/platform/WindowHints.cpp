#include "ui/platform/WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef BRELLIX_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#endif

namespace brellix::ui {

void AskForNoTitleBarButtons(QWidget* window) {
#ifdef BRELLIX_HAVE_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(kName), kName), nullptr);
    if (!atom) return;
    // flags: functions and decorations given; functions: move; decorations: border and title.
    const uint32_t hints[5] = {0x1 | 0x2, 0x4, 0x2 | 0x8, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    xcb_flush(connection);
    std::free(atom);
#else
    (void)window;
#endif
}

}  // namespace brellix::ui
