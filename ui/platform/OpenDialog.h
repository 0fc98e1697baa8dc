#pragma once
// A file dialog that keeps its title, filter and file name between runs, as
// the open command and the set-viewer command share it.

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "ui/platform/FileChooser.h"

class QWidget;

namespace brellix::ui {

class OpenDialog {
public:
    explicit OpenDialog(QWidget* owner) : owner_(owner) {}

    QString Title;
    // Choices as "Description|patterns|Description|patterns".
    QString Filter;
    // The choice selected when the dialog comes up, and the one the user left
    // selected when they confirmed a name.
    int FilterIndex = 0;
    // Such as "*.tif": added to a confirmed name that has no suffix and names no file.
    QString DefaultExt;
    // The name last confirmed (or put there by the program), as the system's bytes.
    QByteArray FileName;

    // Runs the dialog; true when the user confirmed a name, which is then in FileName.
    // The dialog returns typed names whether or not such a file exists.
    bool Execute();

    // Lets tests answer the dialog: the function plays the user and returns whether it confirmed.
    static void SetExecuteHook(std::function<bool(OpenDialog&)> hook);
    // Lets tests play the user in the real dialog while it is shown.
    static void SetShowHook(std::function<void(FileChooser&)> hook);

    // The choices of the filter.
    std::vector<FileFilter> Filters() const;

private:
    QWidget* owner_;
};

}  // namespace brellix::ui
