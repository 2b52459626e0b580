/*
 * Builds the main window's whole design as one data table, hands it out as a single shared
 * instance, and says which control kinds can hold the keyboard focus. Each control entry ties a
 * design name, a kind and the member of WindowControls where the built object lands to its
 * geometry, pictures, items and the handlers its events run. Chat-core handlers are wrapped with
 * core_handler; the others are shell handlers. MainWindow keeps a reference to the table, so the
 * table must outlive the window, which the function-local static in main_window_definition
 * ensures.
 */
#include "shell/main_window_definition.h"

#include "core/link.h"
#include "core/reply_handler.h"
#include "core/search.h"
#include "core/send_message.h"
#include "shell/emoticon_panel.h"
#include "shell/formatting_toolbar.h"
#include "shell/keyboard_shortcuts.h"
#include "shell/startup.h"
#include "shell/tray_menu.h"

namespace mivvo {
namespace {

namespace n = design_name;
using K = ControlKind;
using E = Event;
using C = WindowControls;

// Controls nested in the toolbar give their geometry in its client area: the bold button at (176,
// 5) sits at (182, 397) in the window, since the toolbar starts at (6, 392). The emoticon list,
// its frame and the toolbar all end at y 422, like the transcript view, and because they come
// earlier in the list they lie above it. The frame is 3 pixels larger than the list on each side:
// 187 against 190. The size combo's design selection, index 1, is replaced at startup.
WindowDefinition make_definition() {
    // The table is laid out by hand, one control to a few lines.
    // clang-format off
    return {
        .name = n::main_window,
        .title = "Mivvo",
        .geometry = QRect(50, 50, 689, 588),
        .background_picture = "art/background.bmp",
        .bindings = {{E::created, initialise_main_window},
                     {E::activated, restore_window_size},
                     {E::tray_icon_event, show_tray_menu}},
        .controls = {
            {.name = n::emoticon_list, .kind = K::icon_list, .place = &C::emoticon_list,
             .geometry = QRect(190, 161, 470, 258), .visible = false,
             .pictures = {"art/emoticon_list.png"}, .image_size = 24,
             .bindings = {{E::item_chosen, append_emoticon_code},
                          {E::mouse_moved, track_emoticon_hover}}},
            {.name = n::emoticon_frame, .kind = K::picture_box, .place = &C::emoticon_frame,
             .geometry = QRect(187, 158, 476, 264), .visible = false,
             .background_colour = 0x00FFFF00, .border = true},
            {.name = n::underline_button, .kind = K::two_state_button, .place = &C::underline_button,
             .parent = &C::toolbar, .geometry = QRect(239, 5, 18, 15), .tag = "1",
             .pictures = {"art/underline_1.gif", "art/underline_2.gif", "art/underline_3.gif"},
             .bindings = {{E::clicked, toggle_underline}}},
            {.name = n::italic_button, .kind = K::two_state_button, .place = &C::italic_button,
             .parent = &C::toolbar, .geometry = QRect(208, 6, 20, 15), .tag = "1",
             .pictures = {"art/italic_1.gif", "art/italic_2.gif", "art/italic_3.gif"},
             .bindings = {{E::clicked, toggle_italic}}},
            {.name = n::size_combo, .kind = K::drop_down_list, .place = &C::size_combo,
             .parent = &C::toolbar, .geometry = QRect(116, 4, 49, 22),
             .items = {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48"},
             .selected_index = 1,
             .bindings = {{E::selection_changed, choose_font_size}}},
            {.name = n::face_combo, .kind = K::drop_down_edit, .place = &C::face_combo,
             .parent = &C::toolbar, .geometry = QRect(6, 4, 100, 22),
             .items = {"新宋体", "宋体－PUA", "宋体", "楷体_GB2312", "黑体", "仿宋_GB2312", ""},
             .bindings = {{E::selection_changed, choose_font_face}}},
            {.name = n::bold_button, .kind = K::two_state_button, .place = &C::bold_button,
             .parent = &C::toolbar, .geometry = QRect(176, 5, 21, 18), .tag = "1",
             .pictures = {"art/bold_1.gif", "art/bold_2.gif", "art/bold_3.gif"},
             .bindings = {{E::clicked, toggle_bold}}},
            {.name = n::toolbar, .kind = K::picture_box, .place = &C::toolbar,
             .geometry = QRect(6, 392, 677, 30), .visible = false,
             .pictures = {"art/toolbar.bmp"}},
            {.name = n::minimise_button, .kind = K::image_button, .place = &C::minimise_button,
             .geometry = QRect(570, 0, 32, 23),
             .pictures = {"art/minimise_1.gif", "art/minimise_2.gif"},
             .bindings = {{E::clicked, minimise_to_tray}}},
            {.name = n::idle_button, .kind = K::image_button, .place = &C::idle_button,
             .geometry = QRect(601, 0, 32, 23), .enabled = false,
             .pictures = {"art/idle_1.gif", "art/idle_2.gif"}},
            {.name = n::exit_button, .kind = K::image_button, .place = &C::exit_button,
             .geometry = QRect(631, 0, 49, 26),
             .pictures = {"art/exit_1.gif", "art/exit_2.gif"},
             .bindings = {{E::clicked, quit_application}}},
            {.name = n::count_label, .kind = K::label, .place = &C::count_label,
             .geometry = QRect(288, 543, 95, 37),
             .pictures = {"art/count_label.gif"}, .caption = "在线人数：0"},
            {.name = n::status_label, .kind = K::label, .place = &C::status_label,
             .geometry = QRect(5, 544, 281, 36),
             .pictures = {"art/status_label.gif"}, .caption = "状态：准备就绪"},
            {.name = n::search_button, .kind = K::image_button, .place = &C::search_button,
             .geometry = QRect(384, 546, 147, 30),
             .pictures = {"art/search_1.gif", "art/search_2.gif"},
             .bindings = {{E::clicked, core_handler<search_for_stranger>}}},
            {.name = n::send_button, .kind = K::image_button, .place = &C::send_button,
             .geometry = QRect(539, 547, 128, 30),
             .pictures = {"art/send_1.gif", "art/send_2.gif"},
             .bindings = {{E::clicked, core_handler<send_message>}}},
            {.name = n::toolbar_toggle, .kind = K::image_button, .place = &C::toolbar_toggle,
             .geometry = QRect(598, 426, 25, 24), .tag = "1",
             .pictures = {"art/toolbar_toggle_1.gif", "art/toolbar_toggle_2.gif"},
             .bindings = {{E::clicked, toggle_formatting_toolbar}}},
            {.name = n::emoticon_toggle, .kind = K::image_button, .place = &C::emoticon_toggle,
             .geometry = QRect(636, 422, 29, 25),
             .pictures = {"art/emoticon_toggle_1.gif", "art/emoticon_toggle_2.gif"},
             .bindings = {{E::clicked, toggle_emoticon_panel}}},
            {.name = n::colour_picker, .kind = K::colour_picker, .place = &C::colour_picker,
             .parent = &C::toolbar, .geometry = QRect(269, 4, 84, 22),
             .bindings = {{E::colour_chosen, choose_text_colour}}},
            // A connection: its position and size exist in the design only.
            {.name = n::client, .kind = K::tcp_client, .place = &C::client,
             .geometry = QRect(306, 34, 26, 26), .visible = false,
             .bindings = {{E::data_arrived, core_handler<handle_server_reply>},
                          {E::connection_closed, core_handler<handle_connection_closed>}}},
            {.name = n::input_box, .kind = K::edit_box, .place = &C::input_box,
             .geometry = QRect(6, 452, 677, 89),
             .font = FontDefinition{"宋体", 12},
             .bindings = {{E::key_down, handle_input_key}}},
            {.name = n::transcript_view, .kind = K::html_view, .place = &C::transcript_view,
             .geometry = QRect(6, 102, 676, 320),
             .bindings = {{E::key_down, handle_transcript_key}}},
        },
        .tray_menu_caption = "文件",
        .tray_menu = {{"显示Mivvo", show_main_window},
                      {"隐藏Mivvo", hide_main_window},
                      {"Mivvo主页", show_homepage_box},
                      {"Mivvo帮助", show_help_box},
                      {"-", nullptr},
                      {"退出Mivvo", quit_application}},
    };
    // clang-format on
}

}  // namespace

// The table is built on the first call only. C++ runs that initialisation once even if threads
// race, and the object lives until program exit, so the returned reference never dangles.
const WindowDefinition& main_window_definition() {
    static const WindowDefinition definition = make_definition();
    return definition;
}

// Every enumerator is listed and there is no default, so a compiler's switch warning flags any new
// kind left out here.
bool takes_focus(ControlKind kind) {
    switch (kind) {
    case K::icon_list:
    case K::drop_down_list:
    case K::drop_down_edit:
    case K::colour_picker:
    case K::edit_box:
    // Controls the user types into or chooses from.
    case K::html_view: return true;
    case K::picture_box:
    case K::two_state_button:
    case K::image_button:
    case K::label:
    // Picture-only controls and the connection, which has no window.
    case K::tcp_client: return false;
    }
    // Reached only for a value outside the enumerators, such as one made by a cast.
    return false;
}

}  // namespace mivvo
