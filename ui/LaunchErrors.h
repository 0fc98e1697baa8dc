#pragma once
// The messages of the launch error table, for the view and calculator commands.

#include <QString>
#include <optional>

namespace brellix::ui {

enum class LaunchCommand { View, Calculator };

// The message for a launch result, or nothing when the result counts as success.
std::optional<QString> LaunchErrorMessage(unsigned result, LaunchCommand command);

}  // namespace brellix::ui
