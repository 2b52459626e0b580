/*
 * Holds the settings path, the handler of the window's created event and the end routine. The
 * definition table binds the handler to the created event, and run_program registers
 * free_global_texts to run when the program ends.
 */
#include "shell/startup.h"

#include <QComboBox>
#include <cstdint>

#include "core/chat_core.h"
#include "core/chat_view.h"
#include "core/link.h"
#include "core/transcript.h"
#include "shell/resources.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/shaped_window.h"

namespace mivvo {
namespace {

// The background picture's rounded corners are drawn in this colour.
constexpr std::uint32_t k_outline_colour = 0xFF00FF;
constexpr int k_emoticon_count = 28;
constexpr int k_start_size_item = 3;  // "12"
constexpr int k_start_face_item = 1;  // "宋体－PUA"

// Swapping with an empty string gives back the buffer itself, which clear() may keep allocated.
void release(std::string& text) { std::string().swap(text); }

}  // namespace

std::filesystem::path settings_path(const std::filesystem::path& program_folder) {
    return program_folder / "mivvo.ini";
}

void initialise_main_window(HandlerContext& context, const EventArguments&) {
    ChatCore& core = context.core;
    const WindowControls& controls = context.controls;
    set_format_defaults(core.format);
    core.view.set_send_controls_enabled(false);
    ShapedWindow& window = *controls.main_window;
    window.set_icon(resource_picture(k_application_icon).to_image());
    window.shape_window_from_picture(window.background_picture(), k_outline_colour);
    connect_to_server(core);
    // Adds 28 items, 0 to 27, each captioned with its own number.
    for (int i = 0; i < k_emoticon_count; ++i) controls.emoticon_list->insert_item(-1, QString::number(i), i);
    // Replaces the design selection, index 1, with index 3.
    controls.size_combo->setCurrentIndex(k_start_size_item);
    controls.face_combo->setCurrentIndex(k_start_face_item);
    remove_transcript_leftovers(core);
    reset_transcript(core);
}

// The strings stay valid and only become empty, so the core can still be read after this runs.
void free_global_texts(ChatCore& core) {
    FormatState& f = core.format;
    for (std::string* text : {&f.size_text, &f.face_text, &f.colour_text, &f.bold_open, &f.bold_close,
                              &f.italic_open, &f.italic_close, &f.underline_open, &f.underline_close,
                              &core.link.stranger_id, &core.link.last_reply_text})
        release(*text);
}

}  // namespace mivvo
