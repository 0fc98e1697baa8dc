#pragma once
// Programs and desktop folders of the test's own: stand-in programs that log
// their arguments, alone on PATH, and XDG folders in which the test sets up
// the desktop's applications and MIME types.

#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <map>
#include <utility>

namespace brellix::testing {

class StandIns {
public:
    StandIns() {
        bin = root.path() + "/bin";
        dataHome = root.path() + "/data";
        configHome = root.path() + "/config";
        for (const QString& folder : {bin, dataHome + "/applications", configHome}) QDir().mkpath(folder);
        Set("PATH", bin.toLocal8Bit());
        Set("XDG_DATA_HOME", dataHome.toLocal8Bit());
        Set("XDG_DATA_DIRS", (root.path() + "/no-system-data").toLocal8Bit());
        Set("XDG_CONFIG_HOME", configHome.toLocal8Bit());
        Set("XDG_CONFIG_DIRS", (root.path() + "/no-system-config").toLocal8Bit());
        Set("XDG_CURRENT_DESKTOP", {});
        Set("BROWSER", {});
        Set("DEFAULT_BROWSER", {});
    }
    ~StandIns() { RestoreEnvironment(); }
    // Gives the variables back the values they had before, keeping the
    // folders and the logs for later looks.
    void RestoreEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name.constData());
            else qputenv(name.constData(), value);
        }
        saved_.clear();
    }
    StandIns(const StandIns&) = delete;
    StandIns& operator=(const StandIns&) = delete;

    // A program on PATH that writes its arguments, one a line, to its log.
    QByteArray AddProgram(const QByteArray& name, bool executable = true) {
        const QByteArray path = QFile::encodeName(bin) + '/' + name;
        const QByteArray log = LogOf(name);
        QFile f(QFile::decodeName(path));
        f.open(QIODevice::WriteOnly);
        // Written aside and renamed, so that the log appears whole.
        f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log + ".part' && /bin/mv '" + log +
                ".part' '" + log + "'\n");
        f.close();
        ::chmod(path.constData(), executable ? 0755 : 0644);
        return path;
    }

    // The arguments the program was started with, as bytes; waits for its log
    // up to `waitMs` and gives {"(did not run)"} when it never came.
    QList<QByteArray> Logged(const QByteArray& name, int waitMs = 20000) {
        const QString log = QFile::decodeName(LogOf(name));
        for (int waited = 0; waited < waitMs && !QFile::exists(log); waited += 10) QThread::msleep(10);
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {"(did not run)"};
        QList<QByteArray> arguments = f.readAll().split('\n');
        if (!arguments.isEmpty() && arguments.last().isEmpty()) arguments.removeLast();
        f.remove();
        return arguments;
    }

    // A desktop entry in the user's applications folder.
    void AddDesktopEntry(const QString& id, const QString& exec, const QString& mimeTypes = "image/tiff;",
                         const QString& more = {}) {
        QFile f(dataHome + "/applications/" + id);
        f.open(QIODevice::WriteOnly);
        f.write(("[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\nMimeType=" + mimeTypes +
                 "\n" + more)
                    .toUtf8());
    }

    // The user's choices of applications for types: $XDG_CONFIG_HOME/mimeapps.list.
    void SetAssociations(const QString& mimeappsList) {
        QFile f(configHome + "/mimeapps.list");
        f.open(QIODevice::WriteOnly);
        f.write(mimeappsList.toUtf8());
    }

    // The applications folder's mimeinfo.cache, written by update-desktop-database
    // as a package's installation writes it; false when that did not succeed.
    bool IndexApplications() {
        const QString tool = QStandardPaths::findExecutable("update-desktop-database", SavedFolders("PATH"));
        if (tool.isEmpty()) return false;
        QProcess index;
        index.start(tool, {dataHome + "/applications"});
        return index.waitForFinished(30000) && index.exitStatus() == QProcess::NormalExit && index.exitCode() == 0 &&
               QFile::exists(dataHome + "/applications/mimeinfo.cache");
    }

    // A MIME database of the user's own, as the lines of its globs2
    // ("weight:type:pattern"), aliases ("alias type") and subclasses
    // ("type parent") files.
    void AddMimeTypes(const QString& globs, const QString& aliases, const QString& subclasses) {
        QDir().mkpath(dataHome + "/mime");
        for (const auto& [name, text] : {std::pair{"globs2", globs}, {"aliases", aliases}, {"subclasses", subclasses}}) {
            QFile f(dataHome + "/mime/" + name);
            f.open(QIODevice::WriteOnly);
            f.write(text.toUtf8());
        }
    }

    QTemporaryDir root;
    QString bin, dataHome, configHome;

private:
    QByteArray LogOf(const QByteArray& name) const { return QFile::encodeName(bin) + '/' + name + ".log"; }

    void Set(const char* name, const QByteArray& value) {
        saved_.emplace(QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }

    // The folders a variable named before the stand-ins took its place.
    QStringList SavedFolders(const char* name) const {
        const auto it = saved_.find(name);
        return it == saved_.end() ? QStringList() : QFile::decodeName(it->second).split(':', Qt::SkipEmptyParts);
    }

    std::map<QByteArray, QByteArray> saved_;
};

}  // namespace brellix::testing
