#pragma once

namespace mivvo {

struct ChatCore;

// Asks the server for a stranger, or for another one; while the link is
// down, only tries to connect again.
void search_for_stranger(ChatCore& core);

}  // namespace mivvo
