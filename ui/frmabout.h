#pragma once
// The About dialog.

#include <QDialog>
#include <QIcon>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace brellix::ui {

class CaptionBar;

class TformAbout : public QDialog {
    Q_OBJECT

public:
    // `mailPicture` is the speed button's picture; `mailCommand` is the main
    // window's e-mail command, which the speed button runs.
    TformAbout(QWidget* owner, const QIcon& mailPicture, std::function<void()> mailCommand);

    // Shows the dialog modally.
    void ShowModal();
    // Lets tests play the user while the dialog is shown; the function returns when the user is done.
    static void SetShowHook(std::function<void(TformAbout&)> hook);

    void BitBtn1Click();
    void SpeedButton1Click();

    // The client area of 369 by 453 pixels under the dialog's own title bar;
    // the controls' positions are within it.
    static constexpr int kClientWidth = 369, kClientHeight = 453, kBorder = 1;
    CaptionBar* Caption = nullptr;
    QWidget* ClientArea = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label5 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The labels' blue, or a lighter one where the dialog's background is too dark for it.
    void ShowReadableBlue();

    std::function<void()> mailCommand_;
};

}  // namespace brellix::ui
