#pragma once

#include <filesystem>

#include "shell/handler.h"

namespace mivvo {

struct ChatCore;

// The installation's settings: mivvo.ini in the program folder, group
// [Settings], keys named as the fields.
std::filesystem::path settings_path(const std::filesystem::path& program_folder);

// The handler of the window's created event: brings the window and the chat
// core into their working state.
void initialise_main_window(HandlerContext& context, const EventArguments& arguments = {});

// The end routine: gives back the memory of every text the chat core holds.
void free_global_texts(ChatCore& core);

}  // namespace mivvo
