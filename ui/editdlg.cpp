#include "editdlg.h"

namespace brellix::ui {

TfrmEdit::TfrmEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEdit"));
    setWindowTitle(QStringLiteral("Brellix ascii editor"));
}

}  // namespace brellix::ui
