/*
 * Turns two key-down events into chat actions, each only when its letter comes with Alt alone.
 */
#include "shell/keyboard_shortcuts.h"

#include "core/search.h"
#include "core/send_message.h"

namespace mivvo {
namespace {

constexpr int k_key_s = 83;
constexpr int k_key_c = 67;
// The shift state must equal this exactly; any other value runs nothing.
constexpr int k_alt_alone = 4;

}  // namespace

void handle_input_key(HandlerContext& context, const EventArguments& key) {
    if (key.key_code == k_key_s && key.shift_state == k_alt_alone) send_message(context.core);
}

void handle_transcript_key(HandlerContext& context, const EventArguments& key) {
    if (key.key_code == k_key_c && key.shift_state == k_alt_alone) search_for_stranger(context.core);
}

}  // namespace mivvo
