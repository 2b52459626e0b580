/*
 * Builds the main window and its controls from a window definition and wires each bound event to a
 * handler. The constructor first builds every control into its typed place among the controls. It
 * then makes the chat core around the chosen connection, then the handler context, and binds
 * events last, because every handler runs on that context. Building happens in passes: create each
 * control, then parent, place and show the widgets once all of them exist, then raise them so that
 * earlier controls lie on top, and finally add the tray icon and menu. load_window shows the
 * window and runs the created handlers; construction alone does neither.
 */
#include "shell/main_window.h"

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtGlobal>
#include <string>
#include <type_traits>
#include <variant>

#include "shell/design_faces.h"
#include "shell/gbk_text.h"
#include "shell/resources.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/input_events.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/shaped_window.h"
#include "shell/toolkit/tcp_client.h"
#include "shell/toolkit/transcript_view.h"
#include "shell/toolkit/tray_icon.h"
#include "shell/toolkit/windows_colour.h"

namespace mivvo {
namespace {

// The class a place among the typed controls holds.
template <class Place>
struct PlaceClass;
// A place of type T* WindowControls::* yields T; any other type has no definition, so using it
// fails to compile.
template <class T>
struct PlaceClass<T * WindowControls::*> {
    using type = T;
};
template <class Place>
using place_class = typename PlaceClass<Place>::type;

// Never returns: qFatal ends the program, so callers need no path after a fault.
[[noreturn]] void definition_fault(const ControlDefinition& control, const char* fault) {
    qFatal("main window control %s: %s", std::string(control.name).c_str(), fault);
}

// Returns as soon as the control's kind is one of those listed; no match is fatal.
void expect_kind(const ControlDefinition& control, std::initializer_list<ControlKind> kinds) {
    for (const ControlKind kind : kinds)
        if (control.kind == kind) return;
    definition_fault(control, "its kind does not fit the class of its place");
}

QPixmap picture(std::string_view name) { return QPixmap::fromImage(resource_picture(name).to_image()); }

// One pixmap for each listed name, in order; an empty list gives an empty result.
QList<QPixmap> pictures(const ControlDefinition& control) {
    QList<QPixmap> result;
    for (const std::string_view name : control.pictures) result.push_back(picture(name));
    return result;
}

// A null pixmap when the control lists no picture; otherwise only the first picture, and any
// further names are ignored.
QPixmap first_picture(const ControlDefinition& control) {
    return control.pictures.empty() ? QPixmap() : picture(control.pictures.front());
}

// One for each class a control is built as.
IconList* create(std::type_identity<IconList>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::icon_list});
    auto* list = new IconList;
    // The first picture is handed to the list with a square cell size of image_size on each side;
    // without a picture the list gets no images.
    if (!control.pictures.empty())
        list->set_image_list(resource_picture(control.pictures.front()).to_image(),
                             QSize(control.image_size, control.image_size));
    return list;
}

PictureBox* create(std::type_identity<PictureBox>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::picture_box});
    auto* box = new PictureBox;
    box->set_picture(first_picture(control));
    // Only a definition that gives a background colour sets one, converted from its Windows colour
    // value.
    if (control.background_colour)
        box->set_background_colour(colour_from_windows(*control.background_colour));
    box->set_border(control.border);
    return box;
}

ImageButton* create(std::type_identity<ImageButton>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::two_state_button, ControlKind::image_button});
    // expect_kind has already admitted only the two kinds, so anything that is not
    // two_state_button is image_button and becomes a plain button.
    auto* button =
        new ImageButton(control.kind == ControlKind::two_state_button ? ImageButton::Kind::two_state
                                                                      : ImageButton::Kind::plain);
    button->set_pictures(pictures(control));
    // The tag carries the button's starting state for handlers that read it, as the formatting
    // toolbar's toggles do with "1" for off.
    button->set_tag(from_utf8(control.tag));
    return button;
}

QComboBox* create(std::type_identity<QComboBox>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::drop_down_list, ControlKind::drop_down_edit});
    auto* combo = new QComboBox;
    if (control.kind == ControlKind::drop_down_edit) {
        combo->setEditable(true);
        // Typed text is never an item of its own.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    for (const std::string_view item : control.items) combo->addItem(from_utf8(item));
    // Set after all items exist, so the index refers to one of them.
    combo->setCurrentIndex(control.selected_index);
    return combo;
}

PictureLabel* create(std::type_identity<PictureLabel>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::label});
    auto* label = new PictureLabel;
    label->set_background_picture(first_picture(control));
    label->setText(from_utf8(control.caption));
    // The label's text is drawn black whatever the style's palette.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

ColourPicker* create(std::type_identity<ColourPicker>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::colour_picker});
    return new ColourPicker;
}

TcpClient* create(std::type_identity<TcpClient>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::tcp_client});
    return new TcpClient;
}

QPlainTextEdit* create(std::type_identity<QPlainTextEdit>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::edit_box});
    // Frameless, with the vertical scroll bar always shown and black text on white whatever the
    // style's palette.
    auto* edit = new QPlainTextEdit;
    edit->setFrameShape(QFrame::NoFrame);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    edit->setPalette(palette);
    // Without a font in the definition, the box keeps its default font.
    if (control.font) {
        // The face goes through shown_face, the same mapping the constructor gives the transcript
        // view; the size is set in pixels, not points.
        QFont font(shown_face(from_utf8(control.font->face)));
        font.setPixelSize(control.font->pixel_size);
        font.setWeight(QFont::Normal);
        edit->setFont(font);
    }
    return edit;
}

TranscriptView* create(std::type_identity<TranscriptView>, const ControlDefinition& control) {
    expect_kind(control, {ControlKind::html_view});
    // The transcript file is GBK, like every text of the chat core.
    return new TranscriptView(&from_gbk_bytes);
}

// Connects the signal of a control built as class C; false for any other.
template <class C, class T, class Signal, class Slot>
bool connect_if(T& control, Signal signal, QObject* context, Slot slot) {
    // Decided at compile time: for any other class the connect is never compiled, so a signal of C
    // is never looked up on T.
    if constexpr (std::is_same_v<T, C>) {
        QObject::connect(&control, signal, context, slot);
        return true;
    }
    return false;
}

// Makes the control's event run `run` with the event's arguments; false
// when a control of its class never raises that event.
template <class T, class Run>
bool connect_event(T& control, Event event, QObject* context, Run run) {
    // Events whose signal carries nothing run the handler with default arguments, with every field
    // zero.
    const auto plain = [run] { run(EventArguments{}); };
    switch (event) {
    case Event::clicked: return connect_if<ImageButton>(control, &ImageButton::clicked, context, plain);
    case Event::selection_changed:
        return connect_if<QComboBox>(control, &QComboBox::activated, context, plain);
    case Event::colour_chosen:
        return connect_if<ColourPicker>(control, &ColourPicker::colour_chosen, context, plain);
    case Event::item_chosen: return connect_if<IconList>(control, &IconList::item_chosen, context, plain);
    // Only the icon list reports motion; its position and key state arrive in x, y and key_state.
    case Event::mouse_moved:
        return connect_if<IconList>(control, &IconList::mouse_moved, context,
                                    [run](int x, int y, int key_state) {
                                        run(EventArguments{.x = x, .y = y, .key_state = key_state});
                                    });
    case Event::key_down:
        // Key-down is watched through a KeyDownWatcher made for the control, not through a signal
        // of its own, so any widget can raise it and no other object can.
        if constexpr (std::is_base_of_v<QWidget, T>) {
            auto* watcher = new KeyDownWatcher(control);
            QObject::connect(watcher, &KeyDownWatcher::key_down, context, [run](int key_code, int shift) {
                run(EventArguments{.key_code = key_code, .shift_state = shift});
            });
            return true;
        }
        return false;
    case Event::data_arrived: return connect_if<TcpClient>(control, &TcpClient::data_arrived, context, plain);
    case Event::connection_closed:
        return connect_if<TcpClient>(control, &TcpClient::connection_closed, context, plain);
    // These three are bound on the window in bind, never on a control, so binding one to a control
    // is a fault.
    case Event::created:
    case Event::activated:
    case Event::tray_icon_event: return false;  // the window's own
    }
    // Reached only for an event value that no case names.
    return false;
}

}  // namespace

MainWindow::MainWindow(ShellOptions options, const WindowDefinition& definition)
    : definition_(definition), window_(std::make_unique<ShapedWindow>()), view_(controls_) {
    // A null client in the options means the window builds and owns its own TCP client; otherwise
    // build skips the client control.
    build(definition, options.client == nullptr);
    ClientConnection* client = options.client;
    // own_connection_ wraps the TCP client that build has just made, and it must exist before the
    // core, which is given whichever connection was chosen.
    if (client == nullptr) client = &own_connection_.emplace(*controls_.client);
    core_.emplace(std::move(options.settings), std::move(options.program_folder), view_, *client);
    // The context refers to the controls and the core, so it comes after both; design_size keeps
    // the definition's size for restoring the window.
    context_.emplace(
        HandlerContext{.controls = controls_, .core = *core_, .design_size = definition.geometry.size()});
    // The view may load only files under the program folder, and shows the
    // design's faces as the input box does.
    controls_.transcript_view->set_allowed_folder(QString::fromStdString(core_->program_folder.string()));
    controls_.transcript_view->set_shown_face(shown_face);
    // Binding comes last, because every handler runs on context_, which exists only from here on.
    bind(definition);
}

MainWindow::~MainWindow() = default;

void MainWindow::build(const WindowDefinition& definition, bool own_client) {
    // The window itself is one of the controls, so handlers reach it the same way as any other
    // control.
    controls_.main_window = window_.get();
    window_->setObjectName(from_utf8(definition.name));
    window_->setWindowTitle(from_utf8(definition.title));
    window_->setGeometry(definition.geometry);
    window_->set_background_picture(resource_picture(definition.background_picture));

    // First pass: each control's place is a variant of pointers to members, and visiting it yields
    // the exact class to build.
    for (const ControlDefinition& control : definition.controls) {
        std::visit(
            [&](auto place) {
                using T = place_class<decltype(place)>;
                // A null place, or one already filled by an earlier control, makes the definition
                // inconsistent and ends the program.
                if (place == nullptr) definition_fault(control, "it has no place among the controls");
                if (controls_.*place != nullptr) definition_fault(control, "its place is taken");
                // A connection handed in from outside stands in for the window's own.
                if constexpr (std::is_same_v<T, TcpClient>)
                    if (!own_client) return;
                T* built = create(std::type_identity<T>{}, control);
                built->setObjectName(from_utf8(control.name));
                // Objects that are not widgets take the window as their Qt parent here, so the
                // window deletes them; widgets get their parent in the next pass.
                if constexpr (!std::is_base_of_v<QWidget, T>) built->setParent(window_.get());
                controls_.*place = built;
            },
            control.place);
    }
    // Parents exist only once every control does.
    for (const ControlDefinition& control : definition.controls) {
        // Places that are not widgets, and a skipped client, give null and are left alone.
        QWidget* widget = widget_of(control);
        if (widget == nullptr) continue;
        QWidget* parent = window_.get();
        // A parent named in the definition is looked up through its place, which the first pass
        // has filled; without one the parent is the window.
        if (control.parent) parent = controls_.*control.parent;
        widget->setParent(parent);
        widget->setGeometry(control.geometry);
        widget->setEnabled(control.enabled);
        // Controls whose kind takes no focus never receive it by click or by tab.
        if (!takes_focus(control.kind)) widget->setFocusPolicy(Qt::NoFocus);
        // Visibility is set last, after the parent, because changing a widget's parent hides it.
        widget->setVisible(control.visible);
    }
    // Earlier controls lie above later ones.
    for (auto it = definition.controls.rbegin(); it != definition.controls.rend(); ++it)
        if (QWidget* widget = widget_of(*it)) widget->raise();

    // The tray icon and menu are not among the definition's controls; both take the window as
    // parent.
    controls_.tray_icon = new TrayIcon(window_.get());
    // Never part of a menu bar: it only pops up from the tray icon.
    controls_.tray_menu = new QMenu(from_utf8(definition.tray_menu_caption), window_.get());
    controls_.tray_menu->setObjectName(from_utf8(design_name::tray_menu));
    for (const TrayMenuItem& item : definition.tray_menu) {
        // A caption of exactly "-" makes a separator. Every item, separator or not, adds one
        // action, so the menu's actions keep the definition's order and index, which bind relies
        // on.
        if (item.caption == "-")
            controls_.tray_menu->addSeparator()->setObjectName(QStringLiteral("tray_menu_separator"));
        else
            controls_.tray_menu->addAction(from_utf8(item.caption));
    }
}

// Decided for each place at compile time: only classes derived from QWidget yield their pointer,
// which is still null for a skipped client.
QWidget* MainWindow::widget_of(const ControlDefinition& control) const {
    return std::visit(
        [&](auto place) -> QWidget* {
            if constexpr (std::is_base_of_v<QWidget, place_class<decltype(place)>>)
                return controls_.*place;
            else
                return nullptr;
        },
        control.place);
}

void MainWindow::bind(const WindowDefinition& definition) {
    QObject* context = window_.get();
    for (const Binding& binding : definition.bindings) {
        const Handler handler = binding.handler;
        switch (binding.event) {
        case Event::created: break;  // load_window raises it
        case Event::activated:
            // Each lambda captures this and the handler by value; the window is the connection's
            // context object, so the connection ends with it.
            QObject::connect(window_.get(), &ShapedWindow::activated, context,
                             [this, handler] { run(handler); });
            break;
        case Event::tray_icon_event:
            QObject::connect(controls_.tray_icon, &TrayIcon::tray_icon_event, context,
                             [this, handler](int action) { run(handler, {.tray_action = action}); });
            break;
        // Any control event bound on the window itself is a fault in the definition.
        default: qFatal("the main window raises no such event of its own");
        }
    }
    for (const ControlDefinition& control : definition.controls) {
        std::visit(
            [&](auto place) {
                auto* object = controls_.*place;
                if (object == nullptr) return;  // a connection handed in: its events are the caller's
                for (const Binding& binding : control.bindings) {
                    const Handler handler = binding.handler;
                    const auto run_handler = [this, handler](const EventArguments& arguments) {
                        run(handler, arguments);
                    };
                    // A binding whose event the control's class cannot raise, such as clicked on a
                    // combo, is fatal rather than ignored.
                    if (!connect_event(*object, binding.event, context, run_handler))
                        definition_fault(control, "a control of its class never raises an event bound to it");
                }
            },
            control.place);
    }
    const QList<QAction*> actions = controls_.tray_menu->actions();
    // Actions and menu items pair by index, separators included, and the loop stops at the shorter
    // of the two lists.
    for (qsizetype i = 0; i < actions.size() && i < qsizetype(definition.tray_menu.size()); ++i) {
        const Handler handler = definition.tray_menu[std::size_t(i)].handler;
        // An item without a handler stays unconnected.
        if (handler == nullptr) continue;
        QObject::connect(actions[i], &QAction::triggered, context, [this, handler] { run(handler); });
    }
}

// Shows the window first, then runs every handler bound to created, in definition order.
void MainWindow::load_window() {
    window_->show();
    for (const Binding& binding : definition_.bindings)
        if (binding.event == Event::created) run(binding.handler);
}

// Every handler runs here on the one context, so state such as emoticon_captured carries across
// events.
void MainWindow::run(Handler handler, const EventArguments& arguments) { handler(*context_, arguments); }

}  // namespace mivvo
