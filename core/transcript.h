#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace mivvo {

struct ChatCore;

// message.htm in the program folder: GBK HTML paragraphs, newest first, then
// the welcome block. Rewritten whole at every change.
std::filesystem::path transcript_path(const ChatCore& core);
const std::string& welcome_block();

void reset_transcript(ChatCore& core);
// Nonzero when the file was written (the view is then reloaded), 0 when not.
int prepend_to_transcript(ChatCore& core, std::string_view line);
// Removes what writes of the transcript left in the program folder when an
// earlier run died in the middle of one.
void remove_transcript_leftovers(const ChatCore& core);

}  // namespace mivvo
