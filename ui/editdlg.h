#pragma once
// The ASCII tag editor dialog: the value under a ruler of character
// positions, in capitals, with "Update in file" and "Cancel editing".

#include <QDialog>
#include <functional>

#include "tiff/edit/AsciiEditRun.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace brellix::ui {

class BevelPanel;

class TfrmEdit : public QDialog, public AsciiEditDialog {
    Q_OBJECT

public:
    explicit TfrmEdit(QWidget* parent = nullptr);

    // Loads the single-byte value (which clears the modified flag), shows the
    // dialog modally and hands back what the user did.
    Answer Ask(std::string_view value) override;

    // Puts text into the box as the program does: in capitals, not marked modified.
    void LoadText(const QString& text);

    // Lets tests play the user: the function works the real controls and
    // returns the dialog's result (QDialog::Accepted or Rejected).
    static void SetExecuteHook(std::function<int(TfrmEdit&)> hook);

    void Panel3Click();

    // The modified flag: cleared by LoadText, set by any change the user types.
    bool Modified() const { return modified_; }

    BevelPanel* Panel1 = nullptr;
    QLabel* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    BevelPanel* Panel2 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool modified_ = false;
};

// The box's text as single-byte characters, or nothing when a character has none.
std::optional<std::string> SingleByteText(const QString& text);

}  // namespace brellix::ui
