#pragma once
// Today's date in the user's short date format, as single-byte text.

#include <QDate>
#include <QLocale>
#include <string>

namespace brellix::report {

inline std::string ShortDateText() {
    const QByteArray text = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toLatin1();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

}  // namespace brellix::report
