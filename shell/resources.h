#pragma once

#include <QByteArray>
#include <string_view>

namespace mivvo {

// The pictures compiled into the program, by resource name; empty when the
// name is unknown.
QByteArray resource_bytes(std::string_view name);

// One icon for the window and the notification area.
inline constexpr std::string_view k_application_icon = ":/art/mivvo.ico";

}  // namespace mivvo
