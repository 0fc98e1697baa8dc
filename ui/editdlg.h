#pragma once
// The ASCII tag editor dialog.

#include <QDialog>

namespace brellix::ui {

class TfrmEdit : public QDialog {
    Q_OBJECT

public:
    explicit TfrmEdit(QWidget* parent = nullptr);
};

}  // namespace brellix::ui
