#include "Program.h"

#include "Main.h"
#include "editdlg.h"
#include "frmabout.h"

namespace brellix::ui {

Program::Program(const QStringList& arguments, const FileAccess& files)
    : frmMain(std::make_unique<TfrmMain>(arguments, files)) {
    formAbout = new TformAbout(frmMain.get());
    frmEdit = new TfrmEdit(frmMain.get());
    frmMain->SetDialogs(formAbout, frmEdit);
}

Program::~Program() = default;

}  // namespace brellix::ui
