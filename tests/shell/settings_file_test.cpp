/*
 * Tests read_settings_file, which reads the [Settings] group of an ini file over the defaults of
 * Settings. It writes a report to the given stream for each value it refuses. Each case writes its
 * file into a fresh temporary folder, reads it back, then compares the four fields and looks for
 * the reported pieces in order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/gbk_codec.h"
#include "core/whole_file.h"
#include "shell/settings_file.h"
#include "tests/support/temporary_folder.h"

namespace mivvo::testing {
namespace {

TEST(SettingsFile, OverridesDefaultsAndReportsRefusedValues) {
    struct Case {
        const char* name;
        std::string ini;  // UTF-8, as an editor writes it
        Settings expected;
        std::vector<std::string> reported;  // pieces of standard error, in order
    };
    // The values that any key left unset keeps.
    const Settings defaults;
    // Copies the defaults and applies one change, so each expectation differs from the defaults
    // only where its case says.
    auto with = [&](auto change) {
        Settings s = defaults;
        change(s);
        return s;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"no file", "", defaults, {}},
        {"every key",
         "[Settings]\nserver_host=chat.example\nserver_port=2000\nrequest_password=ABC\n"
         "homepage_address=\"https://example.org/a,b\"\n",
         with([](Settings& s) {
             s.server_host = "chat.example";
             s.server_port = 2000;
             s.request_password = "ABC";
             s.homepage_address = "https://example.org/a,b";
         }),
         {}},
        {"a port out of range", "[Settings]\nserver_port=70000\n", defaults, {"server_port", "70000"}},
        {"a password not of three capitals", "[Settings]\nrequest_password=abcd\n", defaults,
         {"request_password", "(hidden)"}},
        {"an unknown key", "[Settings]\nserver=x\nserver_port=15000\n",
         with([](Settings& s) { s.server_port = 15000; }), {"server", "\"x\""}},
        {"another group is not read", "[Other]\nserver_port=15000\n", defaults, {}},
        {"a Chinese homepage becomes GBK", "[Settings]\nhomepage_address=主页\n",
         with([](Settings& s) { s.homepage_address = gbk("主页"); }), {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const auto file = folder.path() / "mivvo.ini";
        // An empty ini text means no file is written, which is how the "no file" case reads a
        // missing file.
        if (!c.ini.empty()) {
            ASSERT_NE(write_whole_file(file, c.ini), 0);
        }
        std::ostringstream errors;
        const Settings read = read_settings_file(file, errors);
        EXPECT_EQ(read.server_host, c.expected.server_host);
        EXPECT_EQ(read.server_port, c.expected.server_port);
        EXPECT_EQ(read.request_password, c.expected.request_password);
        EXPECT_EQ(read.homepage_address, c.expected.homepage_address);
        if (c.reported.empty()) {
            EXPECT_EQ(errors.str(), "");
        }
        // Each search starts where the previous piece was found, so the pieces must appear in the
        // listed order. After a miss, at is npos and every later piece misses too.
        std::size_t at = 0;
        for (const std::string& piece : c.reported) {
            at = errors.str().find(piece, at);
            EXPECT_NE(at, std::string::npos) << piece << " in " << errors.str();
        }
        if (!c.reported.empty()) {
            // Every report names the file it came from.
            EXPECT_NE(errors.str().find(file.string()), std::string::npos);
        }
        // Checked in every case, not only the password case.
        EXPECT_EQ(errors.str().find("abcd"), std::string::npos) << "a password is never shown";
    }
}

}  // namespace
}  // namespace mivvo::testing
