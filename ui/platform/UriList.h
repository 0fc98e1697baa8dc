#pragma once
// The paths of a "text/uri-list" drop, read from its bytes: Qt's own URL
// list decodes the percent-encoded bytes of a path as UTF-8 and loses those
// that are not.

#include <QByteArray>
#include <QList>

namespace brellix::ui {

// The local files of the list, in order, as the system's bytes: "file:" URIs
// with no host, "localhost" or this machine's name. Comments, other schemes
// and other hosts are left out.
QList<QByteArray> LocalPathsOfUriList(const QByteArray& list);

}  // namespace brellix::ui
