#pragma once

#include <filesystem>

namespace mivvo {

// The whole program run in a folder; ends with 0 however the program ends.
// A QApplication must exist.
int run_program(const std::filesystem::path& program_folder);

// The process entry: the program folder is the executable's own.
int program_entry(int argc, char** argv);

}  // namespace mivvo
