#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mivvo {

// The request password every installation starts with, and the chat
// server's too; a public default rather than a secret.
inline constexpr std::string_view k_default_request_password = "QXT";

// Fixed for the whole run. Host and homepage are plain ASCII in practice and
// are used as given; the password is the request cipher's secret.
struct Settings {
    std::string server_host = "localhost";
    std::uint16_t server_port = 14141;
    std::string request_password = std::string(k_default_request_password);
    std::string homepage_address = "https://mivvo.example/download";
};

// Whether the text can serve as request_password: three upper-case ASCII
// letters, for the clients and the chat server alike.
bool is_request_password(std::string_view value);

// Applies one configured value by its field name. Gives "" when the value was
// taken, otherwise the reason it was refused; a refused value leaves the
// default in place. Unknown keys are refused too, so a typo is noticed.
std::string apply_setting(Settings& settings, std::string_view key, std::string_view value);

}  // namespace mivvo
