// Brellix reader: the program entry.
#include <QCommandLineParser>
#include <cstdio>

#include "BuildConfig.h"
#include "Main.h"
#include "Program.h"
#include "platform/ErrorHandlingApplication.h"
#include "platform/MessageBox.h"

int main(int argc, char** argv) {
    brellix::ui::ErrorHandlingApplication app(argc, argv);  // takes Qt's own options
    QCoreApplication::setApplicationName(QStringLiteral("brellix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELLIX_VERSION));

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.value(0) == QStringLiteral("--help") || arguments.value(0) == QStringLiteral("-h")) {
        std::printf("Usage: brellix [Qt options] [FILE]\n"
                    "Brellix reader: shows the tag structure of a TIFF file, one page at a time.\n"
                    "FILE is opened at start; further arguments are ignored.\n\n"
                    "  --help     show this help and exit\n"
                    "  --version  show the version and exit\n\n"
                    "Qt's own options (such as -platform NAME or -style NAME) are accepted as well.\n");
        return 0;
    }
    if (arguments.value(0) == QStringLiteral("--version")) {
        std::printf("brellix %s\n", BRELLIX_VERSION);
        return 0;
    }

    brellix::ui::Program program(arguments);
    program.frmMain->show();
    return app.exec();
}
