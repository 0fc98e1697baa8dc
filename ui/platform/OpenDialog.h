#pragma once
// A file dialog that keeps its title, filter and file name between runs, as
// the open command and the set-viewer command share it.

#include <QString>
#include <functional>

class QWidget;

namespace brellix::ui {

class OpenDialog {
public:
    explicit OpenDialog(QWidget* owner) : owner_(owner) {}

    QString Title;
    // Choices as "Description|patterns|Description|patterns"; the first is selected.
    QString Filter;
    QString DefaultExt;  // added to a typed name without suffix
    QString FileName;    // the name last confirmed (or put there by the program)

    // Runs the dialog; true when the user confirmed a name, which is then in FileName.
    // The dialog returns typed names whether or not such a file exists.
    bool Execute();

    // Lets tests answer the dialog: the function plays the user and returns whether it confirmed.
    static void SetExecuteHook(std::function<bool(OpenDialog&)> hook);

    // The filter as the name filters of a Qt file dialog.
    QStringList NameFilters() const;

private:
    QWidget* owner_;
};

}  // namespace brellix::ui
