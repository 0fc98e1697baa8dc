#pragma once
// Starting outside programs and opening addresses, with the arguments and
// result codes of a shell launch: a result above 32 is success, the codes
// 0 to 32 name the reason of a failure.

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
inline constexpr int kLaunchSucceeded = 33;

struct ShellLaunch {
    bool hasOwner = false;  // a window owns the launch
    QString verb;
    QString file;           // a program, a path or an address
    QString parameters;     // handed to the program as one argument
    bool hasParameters = false;
    QString directory;
    bool hasDirectory = false;
    int showCommand = kShowNormal;
};

// Carries out the launch; returns a result code as described above.
unsigned ShellExecute(const ShellLaunch& launch);

// Lets tests take the launches; the function returns the result code.
void SetShellHook(std::function<unsigned(const ShellLaunch&)> hook);

}  // namespace brellix::ui
