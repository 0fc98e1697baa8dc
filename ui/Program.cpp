#include "ui/Program.h"

#include "ui/Main.h"
#include "ui/Pictures.h"
#include "ui/editdlg.h"
#include "ui/frmabout.h"

namespace brellix::ui {

Program::Program(const QStringList& arguments, const FileAccess& files) : Program(SystemBytes(arguments), files) {}

Program::Program(const std::vector<std::string>& arguments, const FileAccess& files)
    : frmMain(std::make_unique<TfrmMain>(arguments, files)) {
    TfrmMain* main = frmMain.get();
    formAbout = new TformAbout(main, main->ImageList1.Icon(kMailPicture), [main] { main->Emailsupport1Click(); });
    frmEdit = new TfrmEdit(frmMain.get());
    frmMain->SetDialogs(formAbout, frmEdit);
}

Program::~Program() = default;

}  // namespace brellix::ui
