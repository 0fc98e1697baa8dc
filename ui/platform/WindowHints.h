#pragma once
// Hints to the window manager that Qt cannot give by its window flags.

class QWidget;

namespace brellix::ui {

// Asks for a frame with a title and no title-bar buttons: on X11 the Motif
// hints name moving as the one function, and a border and a title as the
// decorations (Qt's own hints for a title without buttons leave every
// function allowed, so that a window manager keeps its buttons). Call it
// each time before the window is shown; elsewhere it does nothing. Some
// window managers (Openbox among them) keep their buttons whatever the
// hints say.
void AskForNoTitleBarButtons(QWidget* window);

}  // namespace brellix::ui
