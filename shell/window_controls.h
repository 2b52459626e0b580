#pragma once

class QComboBox;
class QMenu;
class QPlainTextEdit;

namespace mivvo {

class ColourPicker;
class IconList;
class ImageButton;
class PictureBox;
class PictureLabel;
class ShapedWindow;
class TcpClient;
class TranscriptView;
class TrayIcon;

// The main window and its controls as the definition builds them, typed.
// Each control keeps its design name as its object name.
struct WindowControls {
    ShapedWindow* main_window = nullptr;

    // One for each control of the definition, in its order.
    IconList* emoticon_list = nullptr;
    PictureBox* emoticon_frame = nullptr;
    ImageButton* underline_button = nullptr;
    ImageButton* italic_button = nullptr;
    QComboBox* size_combo = nullptr;
    QComboBox* face_combo = nullptr;
    ImageButton* bold_button = nullptr;
    PictureBox* toolbar = nullptr;
    ImageButton* minimise_button = nullptr;
    ImageButton* idle_button = nullptr;
    ImageButton* exit_button = nullptr;
    PictureLabel* count_label = nullptr;
    PictureLabel* status_label = nullptr;
    ImageButton* search_button = nullptr;
    ImageButton* send_button = nullptr;
    ImageButton* toolbar_toggle = nullptr;
    ImageButton* emoticon_toggle = nullptr;
    ColourPicker* colour_picker = nullptr;
    TcpClient* client = nullptr;  // none when a connection was handed in
    QPlainTextEdit* input_box = nullptr;
    TranscriptView* transcript_view = nullptr;

    QMenu* tray_menu = nullptr;
    TrayIcon* tray_icon = nullptr;
};

}  // namespace mivvo
