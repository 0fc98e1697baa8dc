// Runs the window tests on Qt's offscreen platform with the program's own application object.
#include <gtest/gtest.h>

#include "ui/platform/ErrorHandlingApplication.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    brellix::ui::ErrorHandlingApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
