#include "core/whole_file.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <string_view>
#include <system_error>

namespace mivvo {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

constexpr std::string_view k_temporary_mark = ".tmp-";

// A name no other writer uses, beside the target so that the final rename
// stays within one file system: the target's name, the mark, then two
// decimal numbers joined by "-".
std::filesystem::path temporary_sibling(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    auto name = path.filename();
    name += std::string(k_temporary_mark) + std::to_string(salt) + "-" + std::to_string(counter++);
    return path.parent_path() / name;
}

bool is_decimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the name is one temporary_sibling gives for the target's name.
bool is_temporary_name(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || !name.substr(target.size()).starts_with(k_temporary_mark)) return false;
    const std::string_view numbers = name.substr(target.size() + k_temporary_mark.size());
    const std::size_t dash = numbers.find('-');
    return dash != std::string_view::npos && is_decimal(numbers.substr(0, dash)) &&
           is_decimal(numbers.substr(dash + 1));
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.string().c_str(), "rb"));
    if (!file) {
        // A file that is not there reads as empty; one that is there but
        // cannot be read must not pass for empty, or a caller would overwrite it.
        std::error_code error;
        if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found)
            return std::string();
        return std::nullopt;
    }
    // Read in one piece when the size is known (a transcript is rewritten
    // whole for every line, so it is read whole as often), then on in chunks
    // for anything beyond: the file may have grown meanwhile. Only a regular
    // file's size is trusted; a folder can claim any size.
    std::string content;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size > 0) {
            content.resize(static_cast<std::size_t>(size));
            content.resize(std::fread(content.data(), 1, content.size(), file.get()));
        }
    }
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    return content;
}

int write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
    return write_whole_file(path, {bytes});
}

int write_whole_file(const std::filesystem::path& path, std::initializer_list<std::string_view> pieces) {
    const auto temporary = temporary_sibling(path);
    std::FILE* file = std::fopen(temporary.string().c_str(), "wbx");
    if (!file) return 0;
    bool ok = true;
    for (const std::string_view piece : pieces)
        ok = ok && std::fwrite(piece.data(), 1, piece.size(), file) == piece.size();
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return 0;
    }
    return 1;
}

int remove_unfinished_writes(const std::filesystem::path& path) {
    const std::string target = path.filename().string();
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(path.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        // Only regular files of exactly the writer's naming; a link or a
        // folder of that name is someone else's.
        if (!is_temporary_name(it->path().filename().string(), target) || !it->is_regular_file(error) ||
            it->is_symlink(error))
            continue;
        std::error_code not_removed;
        if (std::filesystem::remove(it->path(), not_removed)) ++removed;
    }
    return removed;
}

}  // namespace mivvo
