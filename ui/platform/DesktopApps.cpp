#include "ui/platform/DesktopApps.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// GIO names a struct member "signals", which Qt's headers define as a word of their own.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QGuiApplication>

#include "ui/platform/Shell.h"

namespace brellix::ui {
namespace {

constexpr const char* kTiff = "image/tiff";

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, Unref>;
using File = std::unique_ptr<GFile, Unref>;

struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};
using Text = std::unique_ptr<gchar, Free>;

// The type to find applications for: the file's own type by its name when
// that is a kind of TIFF (DNG, a camera's raw format), so that an application
// for that kind comes first; image/tiff for any other name.
std::string TypeFor(const QByteArray& file) {
    const Text guessed(g_content_type_guess(file.constData(), nullptr, 0, nullptr));
    return guessed && g_content_type_is_a(guessed.get(), kTiff) ? std::string(guessed.get()) : std::string(kTiff);
}

// The default application for the type, then every other that takes it or a
// type it is a kind of, each once.
std::vector<AppInfo> Candidates(const char* type) {
    std::vector<AppInfo> apps;
    auto add = [&apps](GAppInfo* app) {  // takes the reference it is given
        AppInfo owned(app);
        for (const AppInfo& known : apps)
            if (g_app_info_equal(known.get(), app)) return;
        apps.push_back(std::move(owned));
    };
    if (GAppInfo* preferred = g_app_info_get_default_for_type(type, FALSE)) add(preferred);
    GList* all = g_app_info_get_all_for_type(type);
    for (GList* item = all; item; item = item->next) add(G_APP_INFO(item->data));
    g_list_free(all);
    return apps;
}

// An application meant for this desktop by the entry's OnlyShowIn and
// NotShowIn. (GIO leaves hidden entries out itself.) NoDisplay does not
// count: it keeps an entry out of menus, not from opening files.
bool MeantForThisDesktop(GAppInfo* app) {
    return !G_IS_DESKTOP_APP_INFO(app) || g_desktop_app_info_get_show_in(G_DESKTOP_APP_INFO(app), nullptr);
}

std::string RealPath(const char* path) {
    char resolved[PATH_MAX];
    return path && ::realpath(path, resolved) ? std::string(resolved) : std::string();
}

// Brellix itself, which the desktop may name as the viewer of TIFF files: by
// its desktop entry, or by a program that is this one or named as it is.
bool IsThisProgram(GAppInfo* app) {
    if (const char* id = g_app_info_get_id(app)) {
        const QString own = QGuiApplication::desktopFileName();
        if (std::strcmp(id, "brellix.desktop") == 0 || (!own.isEmpty() && own + QStringLiteral(".desktop") == QString::fromUtf8(id)))
            return true;
    }
    const char* program = g_app_info_get_executable(app);
    if (!program || !*program) return false;
    if (std::strcmp(Text(g_path_get_basename(program)).get(), "brellix") == 0) return true;
    const std::string found = RealPath(Text(g_find_program_in_path(program)).get());
    return !found.empty() && found == RealPath("/proc/self/exe");
}

}  // namespace

unsigned OpenInDesktopViewer(const QByteArray& file) {
    // A GFile of the path's own bytes: the application gets them as they are.
    const File target(g_file_new_for_path(file.constData()));
    GList files{target.get(), nullptr, nullptr};
    for (const AppInfo& app : Candidates(TypeFor(file).c_str())) {
        if (!MeantForThisDesktop(app.get()) || IsThisProgram(app.get())) continue;
        GError* error = nullptr;
        if (g_app_info_launch(app.get(), &files, nullptr, &error)) return kLaunchSucceeded;
        g_clear_error(&error);  // its program is gone or would not start: the next one
    }
    return kLaunchFileNotFound;
}

}  // namespace brellix::ui
