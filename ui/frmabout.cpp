#include "frmabout.h"

#include "Main.h"

namespace brellix::ui {

TformAbout::TformAbout(TfrmMain* main) : QDialog(main), main_(main) {
    setObjectName(QStringLiteral("formAbout"));
    setWindowTitle(QStringLiteral("Brellix for tiff-files"));
}

}  // namespace brellix::ui
