#pragma once
// The ASCII tag editor dialog: the value under a ruler of character
// positions, in capitals, with "Update in file" and "Cancel editing".

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brellix::ui {

class TfrmEdit : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEdit(QWidget* parent = nullptr);

    struct Result {
        bool confirmed = false;  // OK ("Update in file")
        bool modified = false;   // the user changed the text
        QString text;            // the text of Edit1
    };

    // Loads the starting text (which clears the modified flag) and shows the dialog modally.
    Result Edit(const QString& startingText);

    // Puts text into the box as the program does: in capitals, not marked modified.
    void LoadText(const QString& text);

    // Lets tests play the user: the function works the real controls and
    // returns the dialog's result (QDialog::Accepted or Rejected).
    static void SetExecuteHook(std::function<int(TfrmEdit&)> hook);

    void Panel3Click();

    // The modified flag: cleared by LoadText, set by any change the user types.
    bool Modified() const { return modified_; }

    QFrame* Panel1 = nullptr;
    QLabel* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool modified_ = false;
};

}  // namespace brellix::ui
