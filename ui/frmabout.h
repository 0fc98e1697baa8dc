#pragma once
// The About dialog.

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace brellix::ui {

class TfrmMain;

class TformAbout : public QDialog {
    Q_OBJECT

public:
    explicit TformAbout(TfrmMain* main);

    // Shows the dialog modally.
    void ShowModal();
    // Lets tests play the user while the dialog is shown; the function returns when the user is done.
    static void SetShowHook(std::function<void(TformAbout&)> hook);

    void BitBtn1Click();
    void SpeedButton1Click();

    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

private:
    TfrmMain* main_;
};

}  // namespace brellix::ui
