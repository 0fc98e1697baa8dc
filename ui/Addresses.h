#pragma once
// The support e-mail address and the homepage, fixed when the program is built.

#include <QString>

#include "config/BuildConfig.h"

namespace brellix::ui {

inline QString SupportMailAddress() { return QStringLiteral(BRELLIX_SUPPORT_MAIL_ADDRESS); }
inline QString HomepageAddress() { return QStringLiteral(BRELLIX_HOMEPAGE_ADDRESS); }

}  // namespace brellix::ui
