#pragma once
// Message boxes: the application title as caption, the text and an OK button.

#include <QString>
#include <QStringList>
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

// A message with the reason behind it as its detailed text, and a button for
// each of `choices` besides OK; the choice pressed, or nothing for OK.
QString AskMessageBox(const QString& text, const QString& detail, const QStringList& choices, QWidget* owner = nullptr);

// Lets tests answer such messages: given the text, the detail and the
// choices, the function returns the choice (empty for OK). Without one, the
// message sink takes the text and OK is pressed.
using MessageChoiceSink = std::function<QString(const QString& text, const QString& detail, const QStringList& choices)>;
void SetMessageChoiceSink(MessageChoiceSink sink);

}  // namespace brellix::ui
