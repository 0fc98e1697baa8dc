#pragma once
// The palettes of light and dark desktops, set as the application's for a
// test and put back after it.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace brellix::testing {

// A desktop palette whose windows, buttons and fields have the given colour.
inline QPalette Desktop(const QColor& background, const QColor& text) {
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base}) p.setColor(role, background);
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) p.setColor(role, text);
    return p;
}

// The application's palette for the test, the one before afterwards.
class AppPalette {
public:
    AppPalette() : saved_(QApplication::palette()) {}
    ~AppPalette() { Set(saved_); }
    AppPalette(const AppPalette&) = delete;
    AppPalette& operator=(const AppPalette&) = delete;

    // The new palette reaches the windows made before through the event loop.
    void Set(const QPalette& p) {
        QApplication::setPalette(p);
        QApplication::processEvents();
    }

private:
    QPalette saved_;
};

}  // namespace brellix::testing
