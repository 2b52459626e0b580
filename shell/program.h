#pragma once

#include <filesystem>

namespace mivvo {

// The whole program run in a folder, once a QApplication exists: named,
// with Qt's Chinese translation for its dialogs; ends with 0 however the
// program ends.
int run_program(const std::filesystem::path& program_folder);

// The process entry: the program folder is the executable's own.
int program_entry(int argc, char** argv);

}  // namespace mivvo
