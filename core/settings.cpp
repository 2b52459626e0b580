/*
 * Checks and stores single configuration values by key; apply_setting returns an empty string on
 * success and a reason otherwise, leaving the field untouched.
 */
#include "core/settings.h"

#include <charconv>

namespace mivvo {

bool is_request_password(std::string_view value) {
    if (value.size() != 3) return false;
    // Compares byte values, so only ASCII A to Z pass: "ABC" is accepted, "abc" and "AB" are not.
    for (const char c : value)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

std::string apply_setting(Settings& settings, std::string_view key, std::string_view value) {
    if (key == "server_host") {
        if (value.empty()) return "the host name is empty";
        settings.server_host = value;
    } else if (key == "server_port") {
        unsigned port = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
        // from_chars takes no sign or leading space and reports overflow; the end check rejects
        // trailing text, so "80x" and "70000" both fail.
        if (error != std::errc{} || end != value.data() + value.size() || port < 1 || port > 65535)
            return "the port is not a number from 1 to 65535";
        settings.server_port = static_cast<std::uint16_t>(port);
    } else if (key == "request_password") {
        if (!is_request_password(value)) return "the password is not three upper-case ASCII letters";
        settings.request_password = value;
    } else if (key == "homepage_address") {
        settings.homepage_address = value;
    } else {
        return "there is no such setting";
    }
    return {};
}

}  // namespace mivvo
