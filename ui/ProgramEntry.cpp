// Brellix reader: the program entry.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "config/BuildConfig.h"
#include "ui/Main.h"
#include "ui/Program.h"
#include "ui/WindowArguments.h"
#include "ui/platform/ErrorHandlingApplication.h"

namespace {

const char kUsage[] =
    "Usage: brellix [Qt options] [--policy POLICY.toml] [FILE]\n"
    "Brellix reader: shows the tag structure of a TIFF file, one page at a time.\n"
    "FILE is opened at start; further arguments are ignored.\n"
    "\n"
    "  --policy FILE  check files against an archive's policy file (TOML): its rules,\n"
    "                 profiles and severities, in the Problems dock\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform NAME or -style NAME) are accepted as well.\n"
    "The command-line lister brellix-dump gives the same listing without a window.\n";

}  // namespace

int main(int argc, char** argv) {
    // Answered before any window system is needed, so they work on a bare terminal.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("brellix %s\n", BRELLIX_VERSION);
        return 0;
    }

    // A policy that cannot be read is a mistake of the command line, said before any window comes up.
    if (const auto start = brellix::ui::ReadWindowArguments(std::vector<std::string>(argv + 1, argv + argc)); !start) {
        std::fprintf(stderr, "brellix: %s\nTry 'brellix --help'.\n", start.Message().c_str());
        return 2;
    } else if (!start->policyPath.empty()) {
        if (const auto policy = brellix::ui::LoadPolicy(start->policyPath); !policy) {
            std::fprintf(stderr, "brellix: %s\n", policy.Message().c_str());
            return 2;
        }
    }

    brellix::ui::ErrorHandlingApplication app(argc, argv);  // takes Qt's own options
    QCoreApplication::setApplicationName(QStringLiteral("brellix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELLIX_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("brellix"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("brellix")));

    // Qt has taken its own options out of argv; the rest are kept as the
    // system's bytes (QCoreApplication::arguments() would decode them, and a
    // name that is not valid UTF-8 would be lost).
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    brellix::ui::Program program(arguments);
    program.frmMain->show();
    return app.exec();
}
