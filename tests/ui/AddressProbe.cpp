// Runs the window's e-mail or homepage command on the platform it is given
// (the tests give it an X server) and prints each message the command
// shows, one a line. Usage: address_probe mail|homepage
#include <cstdio>
#include <cstring>

#include <QAction>

#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/platform/ErrorHandlingApplication.h"
#include "ui/platform/MessageBox.h"

int main(int argc, char** argv) {
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    if (argc != 2) return 2;
    brellix::ui::SetMessageBoxSink([](const QString& text) {
        std::puts(text.toUtf8().constData());
        std::fflush(stdout);  // whatever ends the process next
    });
    brellix::ui::Program program(std::vector<std::string>{});
    brellix::ui::TfrmMain& w = *program.frmMain;
    (std::strcmp(argv[1], "mail") == 0 ? w.Emailsupport1 : w.InternetPage1)->trigger();
    return 0;
}
