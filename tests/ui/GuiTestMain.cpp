// Runs the window tests on Qt's offscreen platform with the program's own application object.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ui/platform/ErrorHandlingApplication.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of the run's own: what the user's real settings hold (a viewer,
    // docks shown) changes no test, and no test writes into them.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
