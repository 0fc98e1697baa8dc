// Runs one of the window's launch commands in a process of its own, on the
// platform and with the desktop folders it is given, and prints each message
// the command shows, one a line. A fresh process is what the desktop
// lookups need: GIO reads the applications folders and the MIME database
// once a process. Usage: launch_probe mail | homepage | view FILE, the
// file's path percent-encoded, so that any bytes pass through QProcess.
#include <cstdio>
#include <cstring>
#include <exception>

#include <QAction>

#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/platform/MessageBox.h"

int main(int argc, char** argv) {
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    const bool view = argc == 3 && std::strcmp(argv[1], "view") == 0;
    const bool address = argc == 2 && (std::strcmp(argv[1], "mail") == 0 || std::strcmp(argv[1], "homepage") == 0);
    if (!view && !address) return 2;
    brellix::ui::SetMessageBoxSink([](const QString& text) {
        std::puts(text.toUtf8().constData());
        std::fflush(stdout);  // whatever ends the process next
    });
    // The file as the system's bytes, as the window's own first argument.
    const QByteArray file = QByteArray::fromPercentEncoding(view ? argv[2] : "");
    brellix::ui::Program program(view ? std::vector<std::string>{file.toStdString()} : std::vector<std::string>{});
    brellix::ui::TfrmMain& w = *program.frmMain;
    QAction* command = view ? w.viewimage1 : std::strcmp(argv[1], "mail") == 0 ? w.Emailsupport1 : w.InternetPage1;
    try {
        command->trigger();
    } catch (...) {
        brellix::ui::HandleException(std::current_exception());  // as the event loop would
    }
    return 0;
}
