#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/handler.h"
#include "shell/window_controls.h"

namespace mivvo {

// The design names of the window and its controls: their object names.
namespace design_name {
inline constexpr std::string_view main_window = "main_window";
inline constexpr std::string_view emoticon_list = "表情列表框";
inline constexpr std::string_view emoticon_frame = "高级选择夹2";
inline constexpr std::string_view underline_button = "图形按钮8";
inline constexpr std::string_view italic_button = "图形按钮7";
inline constexpr std::string_view size_combo = "组合框2";
inline constexpr std::string_view face_combo = "字体组合框";
inline constexpr std::string_view bold_button = "图形按钮6";
inline constexpr std::string_view toolbar = "图片框1";
inline constexpr std::string_view minimise_button = "图形按钮5";
inline constexpr std::string_view idle_button = "图形按钮4";
inline constexpr std::string_view exit_button = "图形按钮3";
inline constexpr std::string_view count_label = "标签2";
inline constexpr std::string_view status_label = "标签1";
inline constexpr std::string_view search_button = "寻找按钮";
inline constexpr std::string_view send_button = "发送按钮";
inline constexpr std::string_view toolbar_toggle = "图形按钮2";
inline constexpr std::string_view emoticon_toggle = "图形按钮1";
inline constexpr std::string_view colour_picker = "颜色选择器";
inline constexpr std::string_view client = "客户1";
inline constexpr std::string_view input_box = "聊天内容";
inline constexpr std::string_view transcript_view = "信息列表";
inline constexpr std::string_view tray_menu = "tray_menu";
}  // namespace design_name

enum class ControlKind {
    icon_list,  // list view with an image list
    picture_box,
    two_state_button,  // image button that keeps a pressed state
    image_button,
    drop_down_list,  // combo box whose text cannot be typed
    drop_down_edit,  // combo box with an edit field
    label,           // text over a background picture
    colour_picker,
    tcp_client,  // a connection, no window of its own
    edit_box,    // multi-line
    html_view,
};

enum class Event {
    created,
    activated,
    tray_icon_event,  // of the window
    clicked,
    selection_changed,
    colour_chosen,
    item_chosen,
    mouse_moved,
    key_down,
    data_arrived,
    connection_closed,  // of the TCP client
};

struct Binding {
    Event event;
    Handler handler;
};

// A place among the window's typed controls that holds a T.
template <class T>
using ControlPlaceOf = T* WindowControls::*;

// Where a built control lands among the window's typed controls. The type
// there is the class the control is built as; its kind must be one of that
// class, and the events bound to it ones that class raises.
using ControlPlace =
    std::variant<ControlPlaceOf<IconList>, ControlPlaceOf<PictureBox>, ControlPlaceOf<ImageButton>,
                 ControlPlaceOf<QComboBox>, ControlPlaceOf<PictureLabel>, ControlPlaceOf<ColourPicker>,
                 ControlPlaceOf<TcpClient>, ControlPlaceOf<QPlainTextEdit>, ControlPlaceOf<TranscriptView>>;

struct FontDefinition {
    std::string_view face;
    int pixel_size;
};

struct ControlDefinition {
    std::string_view name{};
    ControlKind kind{};
    ControlPlace place{};
    ControlPlaceOf<PictureBox> parent = nullptr;  // none: the window itself
    QRect geometry{};                             // in the parent's client area
    bool visible = true;
    bool enabled = true;
    std::string_view tag{};
    std::vector<std::string_view> pictures{};  // resource_picture names: the state pictures, or the one
    std::string_view caption{};
    std::vector<std::string_view> items{};             // combo box items, from 0
    int selected_index = -1;                           // design selection, -1 for none
    std::optional<std::uint32_t> background_colour{};  // 0x00BBGGRR
    bool border = false;
    std::optional<FontDefinition> font{};
    int image_size = 0;  // image list: square images of this side
    std::vector<Binding> bindings{};
};

struct TrayMenuItem {
    std::string_view caption{};  // "-" is a separator
    Handler handler = nullptr;
};

struct WindowDefinition {
    std::string_view name{};
    std::string_view title{};
    QRect geometry{};  // on the screen; the whole of it is client area
    std::string_view background_picture{};
    std::vector<Binding> bindings{};
    std::vector<ControlDefinition> controls{};  // earlier ones lie above later ones
    std::string_view tray_menu_caption{};
    std::vector<TrayMenuItem> tray_menu{};
};

const WindowDefinition& main_window_definition();

// Image buttons, labels and picture boxes never hold the keyboard focus.
bool takes_focus(ControlKind kind);

}  // namespace mivvo
