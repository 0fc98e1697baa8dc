#pragma once
// Today's date in the user's short date format, as UTF-8 text.

#include <QDate>
#include <QLocale>
#include <string>

namespace brellix::report {

inline std::string ShortDateText() { return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString(); }

}  // namespace brellix::report
