#pragma once
// Starting outside programs and opening addresses, with the arguments and
// result codes of a shell launch: a result above 32 is success, the codes
// 0 to 32 name the reason of a failure.

#include <QByteArray>
#include <QString>
#include <functional>

namespace brellix::ui {

inline constexpr int kShowNormal = 1;   // SW_SHOWNORMAL
inline constexpr int kShowDefault = 10; // SW_SHOWDEFAULT

// Codes of a failed launch.
inline constexpr int kLaunchOutOfResources = 0;
inline constexpr int kLaunchFileNotFound = 2;
inline constexpr int kLaunchPathNotFound = 3;
inline constexpr int kLaunchAccessDenied = 5;
inline constexpr int kLaunchOutOfMemory = 8;
inline constexpr int kLaunchBadFormat = 11;
inline constexpr int kLaunchNoAssociation = 31;
inline constexpr int kLaunchSucceeded = 33;

struct ShellLaunch {
    bool hasOwner = false;  // a window owns the launch
    QString verb;
    // A program, a path or an address (already percent-encoded), as bytes:
    // file names are kept as the system gives them.
    QByteArray file;
    QByteArray parameters;  // handed to the program as one argument
    bool hasParameters = false;
    QByteArray directory;
    bool hasDirectory = false;
    int showCommand = kShowNormal;
};

// The program name that stands for the desktop's own viewer of TIFF files.
inline constexpr const char* kDesktopViewerName = "Kodakimg.exe";

// Carries out the launch; returns a result code as described above. An
// address (a "mailto:" text or one with "://") is handed to the desktop and
// never looked up as a program; kLaunchNoAssociation when nothing takes it.
unsigned ShellExecute(const ShellLaunch& launch);

// Lets tests take the launches; the function returns the result code.
void SetShellHook(std::function<unsigned(const ShellLaunch&)> hook);

}  // namespace brellix::ui
