#include "shell/formatting_toolbar.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <cmath>

#include "core/chat_line.h"
#include "shell/gbk_text.h"
#include "shell/main_window.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/transcript_view.h"
#include "shell/toolkit/windows_colour.h"

namespace mivvo {
namespace {

namespace n = design_name;

// The shown toolbar covers the transcript view's lowest rows.
constexpr double k_toolbar_height = 30.0;

const QString k_off = QStringLiteral("1");
const QString k_on = QStringLiteral("2");

// A button's tag holds its state: exactly "1" is off, anything else on.
void toggle_style(ImageButton& button, std::string& open, std::string& close, const char* on_open,
                  const char* on_close) {
    const bool switch_on = button.tag() == k_off;
    button.set_pressed(switch_on);
    open = switch_on ? on_open : "";
    close = switch_on ? on_close : "";
    button.set_tag(switch_on ? k_on : k_off);
}

int truncate_to_integer(double value) { return static_cast<int>(std::trunc(value)); }

// The text of the combo's chosen item; "" when none is chosen.
QString chosen_item(const QComboBox& combo) { return combo.itemText(combo.currentIndex()); }

}  // namespace

void toggle_formatting_toolbar(MainWindow& window, const EventArguments&) {
    auto& toggle = window.control<ImageButton>(n::toolbar_toggle);
    auto& toolbar = window.control<QWidget>(n::toolbar);
    auto& view = window.control<TranscriptView>(n::transcript_view);
    const bool show = toggle.tag() == k_off;
    toolbar.setVisible(show);
    toggle.set_tag(show ? k_on : k_off);
    const double height = view.height();
    view.resize(view.width(),
                truncate_to_integer(show ? height - k_toolbar_height : height + k_toolbar_height));
}

void toggle_bold(MainWindow& window, const EventArguments&) {
    FormatState& f = window.core().format;
    toggle_style(window.control<ImageButton>(n::bold_button), f.bold_open, f.bold_close, "<b>", "</b>");
}

void toggle_italic(MainWindow& window, const EventArguments&) {
    FormatState& f = window.core().format;
    toggle_style(window.control<ImageButton>(n::italic_button), f.italic_open, f.italic_close, "<i>", "</i>");
}

void toggle_underline(MainWindow& window, const EventArguments&) {
    FormatState& f = window.core().format;
    toggle_style(window.control<ImageButton>(n::underline_button), f.underline_open, f.underline_close, "<u>",
                 "</u>");
}

void choose_font_size(MainWindow& window, const EventArguments&) {
    const auto& sizes = window.control<QComboBox>(n::size_combo);
    auto& input = window.control<QPlainTextEdit>(n::input_box);
    // Only the size changes; the face and the rest of the font stay.
    const int points = truncate_to_integer(chosen_item(sizes).toDouble());
    if (points > 0) {
        QFont font = input.font();
        font.setPointSize(points);
        input.setFont(font);
    }
    // The item's own text, not the number written back.
    window.core().format.size_text = to_gbk(chosen_item(sizes));
}

void choose_font_face(MainWindow& window, const EventArguments&) {
    // Only a chosen item counts, never text typed into the edit field; the
    // input box keeps its own face.
    window.core().format.face_text = to_gbk(chosen_item(window.control<QComboBox>(n::face_combo)));
}

void choose_text_colour(MainWindow& window, const EventArguments&) {
    const auto& picker = window.control<ColourPicker>(n::colour_picker);
    auto& input = window.control<QPlainTextEdit>(n::input_box);
    QPalette palette = input.palette();
    // Every colour group, so the colour shows while the box is disabled too.
    palette.setColor(QPalette::Text, colour_from_windows(picker.colour()));
    input.setPalette(palette);
    window.core().format.colour_text = colour_to_rgb_text(static_cast<std::int32_t>(picker.colour()));
}

}  // namespace mivvo
