#pragma once
// The program's windows, created in the order of start-up.

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "tiff/facts/read/FileAccess.h"

namespace brellix::ui {

class TfrmMain;
class TformAbout;
class TfrmEdit;

struct Program {
    // Creates the main window (which opens the first argument, if any), then
    // the About dialog, then the editor dialog. The arguments are the
    // system's bytes; text arguments are turned into them as the system names files.
    explicit Program(const std::vector<std::string>& arguments, const FileAccess& files = DiskFiles());
    explicit Program(const QStringList& arguments, const FileAccess& files = DiskFiles());
    ~Program();

    std::unique_ptr<TfrmMain> frmMain;
    TformAbout* formAbout = nullptr;  // owned by the main window
    TfrmEdit* frmEdit = nullptr;      // owned by the main window
};

}  // namespace brellix::ui
