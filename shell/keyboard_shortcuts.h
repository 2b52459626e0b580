#pragma once

#include "shell/handlers.h"

namespace mivvo {

// Alt+S in the input box sends, Alt+C in the transcript view searches; the
// key then reaches the control as usual.
void handle_input_key(MainWindow& window, const EventArguments& key);
void handle_transcript_key(MainWindow& window, const EventArguments& key);

}  // namespace mivvo
