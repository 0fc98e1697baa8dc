#pragma once
// Message boxes: the application title as caption, the text and an OK button.

#include <QString>
#include <functional>

class QWidget;

namespace brellix::ui {

// Caption of every message box, and the name of the program.
inline const char* const kApplicationTitle = "Brellix reader";

// Shows a modal message box over owner, or the active window, or the
// program's main window while no window is active (at start-up).
void ShowMessageBox(const QString& text, QWidget* owner = nullptr);

// The window message boxes without an owner are shown over when no window is active.
void SetMainMessageOwner(QWidget* window);

// Lets tests take the messages instead of showing boxes; an empty function restores the boxes.
void SetMessageBoxSink(std::function<void(const QString&)> sink);

}  // namespace brellix::ui
