#pragma once
// Message boxes: the application title as caption, the text and an OK button.

#include <QString>
#include <functional>

class QWidget;

namespace brellix::ui {

// Caption of every message box, and the name of the program.
inline const char* const kApplicationTitle = "Brellix reader";

// Shows a modal message box over owner (or the active window).
void ShowMessageBox(const QString& text, QWidget* owner = nullptr);

// Lets tests take the messages instead of showing boxes; an empty function restores the boxes.
void SetMessageBoxSink(std::function<void(const QString&)> sink);

}  // namespace brellix::ui
