#pragma once
// The About dialog.

#include <QDialog>

namespace brellix::ui {

class TfrmMain;

class TformAbout : public QDialog {
    Q_OBJECT

public:
    explicit TformAbout(TfrmMain* main);

private:
    TfrmMain* main_;
};

}  // namespace brellix::ui
