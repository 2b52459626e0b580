/*
 * Tests the default Settings and apply_setting, which takes a key and a text value and returns an
 * empty string when it accepts the value or a non-empty message when it refuses it. The tests show
 * that an accepted value is stored in its field and that a refused one leaves every field exactly
 * as it was. The describe helper turns all fields into one string so that this can be checked in a
 * single comparison.
 */
#include "core/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace mivvo {
namespace {

TEST(Settings, Defaults) {
    const Settings s;
    EXPECT_EQ(s.server_host, "localhost");
    EXPECT_EQ(s.server_port, 14141);
    EXPECT_EQ(s.request_password, "QXT");
    EXPECT_FALSE(s.homepage_address.empty());
}

// The fields as one comparable text, so a case can check that a refused
// value changed nothing at all.
std::string describe(const Settings& s) {
    // The fields are joined in declaration order with "|" between them, and the port is written in
    // decimal, so two Settings give equal text when all four fields match.
    return s.server_host + "|" + std::to_string(s.server_port) + "|" + s.request_password + "|" +
           s.homepage_address;
}

TEST(Settings, AcceptsValidValues) {
    struct Case {
        const char* key;
        const char* value;
        // This points at the text field that must end up holding the value unchanged. It is null
        // for port cases, where port holds the number expected after parsing.
        std::string Settings::*text_field;
        int port;
    };
    // The port cases show that both ends of the range, 1 and 65535, are accepted and that leading
    // zeros are read as decimal, so "014142" becomes 14142. An empty homepage_address is accepted,
    // but an empty server_host is refused in the next test.
    const Case cases[] = {
        {"server_host", "chat.example", &Settings::server_host, 0},
        {"server_host", "127.0.0.1", &Settings::server_host, 0},
        {"request_password", "ABC", &Settings::request_password, 0},
        {"homepage_address", "https://example.org/", &Settings::homepage_address, 0},
        {"homepage_address", "", &Settings::homepage_address, 0},
        {"server_port", "1", nullptr, 1},
        {"server_port", "65535", nullptr, 65535},
        {"server_port", "014142", nullptr, 14142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Settings s;
        EXPECT_EQ(apply_setting(s, c.key, c.value), "");
        if (c.text_field)
            EXPECT_EQ(s.*c.text_field, c.value);
        else
            EXPECT_EQ(s.server_port, c.port);
    }
}

TEST(Settings, RefusesInvalidValuesAndKeepsTheDefault) {
    struct Case {
        const char* key;
        const char* value;
    };
    // clang-format off
    const Case cases[] = {
        {"server_port", "0"},
        {"server_port", "65536"},
        {"server_port", "99999999999"},
        {"server_port", "12a"},
        {"server_port", ""},
        {"server_port", "-1"},
        {"server_port", "+80"},
        {"server_port", " 80"},
        {"server_port", "80 "},
        {"request_password", "qxt"},
        {"request_password", "QX"},
        {"request_password", "QXTZ"},
        {"request_password", "Q1T"},
        {"request_password", ""},
        {"server_host", ""},
        {"serverport", "80"},
        {"Server_Port", "80"},
        {"", ""},
    };
    // clang-format on
    const std::string defaults = describe(Settings{});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Settings s;
        // The port cases show that only plain digits in 1..65535 are accepted: a sign, a blank on
        // either side, or a trailing letter is refused. As tested, the password must be exactly
        // three capital letters. Keys must match exactly, including case.
        EXPECT_NE(apply_setting(s, c.key, c.value), "");
        EXPECT_EQ(describe(s), defaults);
    }
}

TEST(Settings, RefusalKeepsAnEarlierAcceptedValue) {
    Settings s;
    ASSERT_EQ(apply_setting(s, "server_port", "2000"), "");
    // A refused value does not put the default back. The value accepted before it, 2000, stays.
    EXPECT_NE(apply_setting(s, "server_port", "70000"), "");
    EXPECT_EQ(s.server_port, 2000);
}

}  // namespace
}  // namespace mivvo
