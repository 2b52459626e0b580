/*
 * Gives each test its own empty folder under the system temporary folder, trying random names
 * until create_directory makes a new one, and removes it with its content on destruction; copying
 * is deleted.
 */
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace mivvo::testing {

// A fresh folder under the system's temporary folder, removed with its
// content when the test ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("mivvo-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        // Owner rights are added back first so remove_all can enter a folder a test locked; errors
        // are ignored.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace mivvo::testing
