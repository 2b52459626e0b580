#pragma once

#include <filesystem>

#include "core/settings.h"
#include "shell/handlers.h"

namespace mivvo {

class MainWindow;
struct ChatCore;

// The installation's settings: mivvo.ini in the program folder, group
// [Settings], keys named as the fields.
std::filesystem::path settings_path(const std::filesystem::path& program_folder);

// The handler of the window's created event: brings the window and the chat
// core into their working state.
void initialise_main_window(MainWindow& window, const EventArguments& arguments = {});

// The end routine: gives back the memory of every text the chat core holds.
void free_global_texts(ChatCore& core);

// The whole program run in a folder; ends with 0 however the program ends.
// A QApplication must exist.
int run_program(const std::filesystem::path& program_folder);

// The process entry: the program folder is the executable's own.
int program_entry(int argc, char** argv);

}  // namespace mivvo
