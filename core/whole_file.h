#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace mivvo {

// The whole content; "" for a file that does not exist, nothing for a file
// that exists but cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Replaces the file's content atomically: readers see either the old or the
// new bytes, never a mix, even when the disk fills or the process dies
// mid-write. Nonzero when written, 0 when not (the old file is then intact).
int write_whole_file(const std::filesystem::path& path, std::string_view bytes);

// The same for content given in pieces, written one after the other, so a
// caller that puts bytes in front of others need not join them first.
int write_whole_file(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces);

// Removes the temporary files beside the path that writes of it left when
// the process died before finishing them, and gives how many it removed.
// Only regular files named as the writer names them are touched. A write
// under way in another process at that moment loses its temporary and fails.
int remove_unfinished_writes(const std::filesystem::path& path);

}  // namespace mivvo
