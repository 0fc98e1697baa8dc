#include "ui/platform/UriList.h"

#include <unistd.h>

#include <climits>

namespace brellix::ui {
namespace {

QByteArray HostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return QByteArray(name);
}

}  // namespace

QList<QByteArray> LocalPathsOfUriList(const QByteArray& list) {
    QList<QByteArray> paths;
    for (QByteArray line : list.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.left(5).compare("file:", Qt::CaseInsensitive) != 0) continue;
        QByteArray rest = line.mid(5);
        if (rest.startsWith("//")) {
            const qsizetype slash = rest.indexOf('/', 2);
            if (slash < 0) continue;
            const QByteArray host = rest.mid(2, slash - 2);
            if (!host.isEmpty() && host.compare("localhost", Qt::CaseInsensitive) != 0 &&
                host.compare(HostName(), Qt::CaseInsensitive) != 0)
                continue;
            rest = rest.mid(slash);
        }
        if (!rest.startsWith('/')) continue;
        const qsizetype query = rest.indexOf('?');  // a local file has no query or fragment
        const qsizetype fragment = rest.indexOf('#');
        qsizetype end = rest.size();
        if (query >= 0) end = query;
        if (fragment >= 0 && fragment < end) end = fragment;
        paths << QByteArray::fromPercentEncoding(rest.left(end));
    }
    return paths;
}

}  // namespace brellix::ui
