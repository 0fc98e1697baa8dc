#pragma once
// The launch that opens the homepage in the browser, shared by the homepage
// command and the editor's link panel; its outcome is not looked at.

#include "ui/Addresses.h"
#include "ui/platform/Shell.h"

namespace brellix::ui {

inline void OpenHomepage() {
    ShellLaunch launch;
    launch.hasOwner = true;
    launch.verb = QStringLiteral("open");
    launch.file = HomepageAddress();
    launch.showCommand = kShowNormal;
    ShellExecute(launch);
}

}  // namespace brellix::ui
