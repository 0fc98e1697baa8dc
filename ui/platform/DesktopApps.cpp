#include "ui/platform/DesktopApps.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

#include "ui/platform/StartProgram.h"

namespace brellix::ui {
namespace {

QString Variable(const char* name) { return qEnvironmentVariable(name); }

// An XDG base folder from its variable, or its default when unset or relative.
QString BaseFolder(const char* name, const QString& fallback) {
    const QString value = Variable(name);
    return value.isEmpty() || QDir::isRelativePath(value) ? fallback : value;
}

QStringList FolderList(const char* name, const QString& fallback) {
    QStringList folders;
    const QString value = Variable(name);
    for (const QString& f : (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (!QDir::isRelativePath(f)) folders << f;
    return folders;
}

QStringList DataFolders() {
    QStringList folders{BaseFolder("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"))};
    folders << FolderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    return folders;
}

// The mimeapps.list files in their order of precedence, highest first.
QStringList ListFiles() {
    QStringList desktops;
    for (const QString& d : Variable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << d.toLower();
    QStringList folders{BaseFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"))};
    folders << FolderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& data : DataFolders()) folders << data + QStringLiteral("/applications");
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& d : desktops) files << folder + QLatin1Char('/') + d + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    // The older name of the defaults, below everything else.
    for (const QString& data : DataFolders()) files << data + QStringLiteral("/applications/defaults.list");
    return files;
}

// Undoes the escapes of a desktop file's string values.
QString Unescaped(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != QLatin1Char('\\') || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        if (next == QLatin1Char('s')) out += QLatin1Char(' ');
        else if (next == QLatin1Char('n')) out += QLatin1Char('\n');
        else if (next == QLatin1Char('t')) out += QLatin1Char('\t');
        else if (next == QLatin1Char('r')) out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\')) out += QLatin1Char('\\');
        else out += QLatin1Char('\\') + next;
    }
    return out;
}

QStringList ListValue(const QString& value) {
    QStringList items;
    for (const QString& item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty()) items << item.trimmed();
    return items;
}

// The keys of the groups of a desktop entry or a mimeapps.list: group, key, value.
using Keys = std::map<QString, QString>;
using Groups = std::map<QString, Keys>;

Groups ReadGroups(const QString& path) {
    Groups groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return groups;
    QString group;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || group.isEmpty()) continue;
        Keys& keys = groups[group];
        const QString key = line.left(equals).trimmed();
        if (!keys.count(key)) keys[key] = line.mid(equals + 1).trimmed();  // the first wins
    }
    return groups;
}

// The "Desktop Entry" group of the desktop entry file at path; nothing when it has none.
std::optional<Keys> DesktopEntry(const QString& path) {
    Groups groups = ReadGroups(path);
    const auto entry = groups.find(QStringLiteral("Desktop Entry"));
    if (entry == groups.end()) return std::nullopt;
    return std::move(entry->second);
}

QString Value(const Keys& keys, const char* key) {
    const auto it = keys.find(QString::fromLatin1(key));
    return it == keys.end() ? QString() : it->second;
}

// Every desktop entry by its ID; the folder of highest precedence wins.
struct EntryIndex {
    QHash<QString, QString> paths;
    QStringList order;  // IDs in precedence order, by ID within a folder
};

EntryIndex IndexEntries() {
    EntryIndex index;
    for (const QString& data : DataFolders()) {
        const QString root = data + QStringLiteral("/applications");
        QStringList found;
        QDirIterator it(root, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString id = path.mid(root.size() + 1);
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (index.paths.contains(id)) continue;
            index.paths.insert(id, path);
            found << id;
        }
        std::sort(found.begin(), found.end());
        index.order << found;
    }
    return index;
}

bool Usable(const Keys& entry) {
    if (Value(entry, "Type") != QLatin1String("Application")) return false;
    if (Value(entry, "Hidden") == QLatin1String("true")) return false;
    if (Value(entry, "Exec").isEmpty()) return false;
    const QString tryExec = Unescaped(Value(entry, "TryExec"));
    unsigned error = 0;
    return tryExec.isEmpty() || !FindProgram(QFile::encodeName(tryExec), error).isEmpty();
}

// Splits an Exec line into its words by the line's quoting rules; nothing
// when a quote is left open.
std::optional<QStringList> SplitExec(const QString& exec) {
    QStringList words;
    QString current;
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) inQuotes = false;
            else if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1]))
                current += exec[++i];
            else current += c;
        } else if (c == QLatin1Char('"')) {
            inQuotes = started = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started) words << current;
            current.clear();
            started = false;
        } else {
            current += c;
            started = true;
        }
    }
    if (inQuotes) return std::nullopt;
    if (started) words << current;
    return words;
}

bool IsFileCode(const QString& word) {
    return word.size() == 2 && word[0] == QLatin1Char('%') && QStringLiteral("fFuU").contains(word[1]);
}

}  // namespace

std::vector<DesktopApp> ApplicationsFor(const QString& mimeType) {
    const EntryIndex index = IndexEntries();
    QStringList candidates, added;
    QSet<QString> removed;
    for (const QString& listFile : ListFiles()) {
        const Groups groups = ReadGroups(listFile);
        auto list = [&](const char* group) {
            const auto g = groups.find(QString::fromLatin1(group));
            if (g == groups.end()) return QStringList();
            const auto k = g->second.find(mimeType);
            return k == g->second.end() ? QStringList() : ListValue(k->second);
        };
        candidates << list("Default Applications");
        // A removal hides the associations of the files below its own.
        for (const QString& id : list("Added Associations"))
            if (!removed.contains(id)) added << id;
        for (const QString& id : list("Removed Associations")) removed.insert(id);
    }
    candidates << added;

    std::vector<DesktopApp> apps;
    QSet<QString> taken;
    auto take = [&](const QString& id, const Keys& entry) {
        taken.insert(id);
        if (!Usable(entry)) return;
        apps.push_back(DesktopApp{id, QFile::encodeName(index.paths.value(id)), Unescaped(Value(entry, "Name")),
                                  Unescaped(Value(entry, "Icon")), Unescaped(Value(entry, "Exec"))});
    };
    for (const QString& id : candidates) {
        if (taken.contains(id) || !index.paths.contains(id)) continue;
        if (const auto entry = DesktopEntry(index.paths.value(id))) take(id, *entry);
    }
    for (const QString& id : index.order) {
        if (taken.contains(id) || removed.contains(id)) continue;
        const auto entry = DesktopEntry(index.paths.value(id));
        if (entry && ListValue(Value(*entry, "MimeType")).contains(mimeType)) take(id, *entry);
    }
    return apps;
}

QList<QByteArray> CommandLineFor(const DesktopApp& app, const QByteArray& file) {
    const std::optional<QStringList> words = SplitExec(app.exec);
    if (!words || words->isEmpty() || IsFileCode(words->first())) return {};
    QList<QByteArray> arguments;
    bool fileGiven = false;
    for (const QString& word : *words) {
        if (IsFileCode(word)) {
            if (!fileGiven) arguments << file;  // one file, however many codes
            fileGiven = true;
            continue;
        }
        if (word == QLatin1String("%i")) {
            if (!app.icon.isEmpty()) arguments << QByteArray("--icon") << app.icon.toUtf8();
            continue;
        }
        QByteArray argument;
        QString text;  // the text since the file, made bytes before the file's own bytes join it
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
                text += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == QLatin1Char('%')) {
                text += QLatin1Char('%');
            } else if (code == QLatin1Char('c')) {
                text += app.name;
            } else if (code == QLatin1Char('k')) {
                argument += text.toUtf8() + app.path;
                text.clear();
            } else if (code == QLatin1Char('f') || code == QLatin1Char('u')) {
                argument += text.toUtf8() + file;
                text.clear();
                fileGiven = true;
            }
            // Other codes, the deprecated ones among them, stand for nothing.
        }
        argument += text.toUtf8();
        if (!argument.isEmpty()) arguments << argument;
    }
    if (!fileGiven) arguments << file;
    return arguments;
}

}  // namespace brellix::ui
