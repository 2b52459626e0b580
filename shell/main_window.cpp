#include "shell/main_window.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QtGlobal>

#include "shell/design_faces.h"
#include "shell/gbk_text.h"
#include "shell/handlers.h"
#include "shell/resources.h"
#include "shell/toolkit/colour_picker.h"
#include "shell/toolkit/icon_list.h"
#include "shell/toolkit/image_button.h"
#include "shell/toolkit/input_events.h"
#include "shell/toolkit/picture_widgets.h"
#include "shell/toolkit/tcp_client.h"
#include "shell/toolkit/transcript_view.h"
#include "shell/toolkit/windows_colour.h"

namespace mivvo {
namespace {

QPixmap picture(std::string_view name) { return QPixmap::fromImage(resource_picture(name).to_image()); }

QList<QPixmap> pictures(const ControlDefinition& control) {
    QList<QPixmap> result;
    for (const std::string_view name : control.pictures) result.push_back(picture(name));
    return result;
}

QPixmap first_picture(const ControlDefinition& control) {
    return control.pictures.empty() ? QPixmap() : picture(control.pictures.front());
}

QWidget* create_widget(const ControlDefinition& control) {
    switch (control.kind) {
    case ControlKind::icon_list: {
        auto* list = new IconList;
        if (!control.pictures.empty())
            list->set_image_list(resource_picture(control.pictures.front()).to_image(),
                                 QSize(control.image_size, control.image_size));
        return list;
    }
    case ControlKind::picture_box: {
        auto* box = new PictureBox;
        box->set_picture(first_picture(control));
        if (control.background_colour)
            box->set_background_colour(colour_from_windows(*control.background_colour));
        box->set_border(control.border);
        return box;
    }
    case ControlKind::two_state_button:
    case ControlKind::image_button: {
        auto* button =
            new ImageButton(control.kind == ControlKind::two_state_button ? ImageButton::Kind::two_state
                                                                          : ImageButton::Kind::plain);
        button->set_pictures(pictures(control));
        button->set_tag(from_utf8(control.tag));
        return button;
    }
    case ControlKind::drop_down_list:
    case ControlKind::drop_down_edit: {
        auto* combo = new QComboBox;
        if (control.kind == ControlKind::drop_down_edit) {
            combo->setEditable(true);
            // Typed text is never an item of its own.
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        for (const std::string_view item : control.items) combo->addItem(from_utf8(item));
        combo->setCurrentIndex(control.selected_index);
        return combo;
    }
    case ControlKind::label: {
        auto* label = new PictureLabel;
        label->set_background_picture(first_picture(control));
        label->setText(from_utf8(control.caption));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        return label;
    }
    case ControlKind::colour_picker: return new ColourPicker;
    case ControlKind::edit_box: {
        auto* edit = new QPlainTextEdit;
        edit->setFrameShape(QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::Base, Qt::white);
        edit->setPalette(palette);
        if (control.font) {
            QFont font(shown_face(from_utf8(control.font->face)));
            font.setPixelSize(control.font->pixel_size);
            font.setWeight(QFont::Normal);
            edit->setFont(font);
        }
        return edit;
    }
    case ControlKind::html_view: return new TranscriptView;
    case ControlKind::tcp_client: break;
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(ShellOptions options, const WindowDefinition& definition)
    : definition_(definition), window_(std::make_unique<ShapedWindow>()), view_(*this) {
    build(definition, options.client);
    core_.emplace(std::move(options.settings), std::move(options.program_folder), view_, *client_);
    // The view may load only files under the program folder, and shows the
    // design's faces as the input box does.
    auto& transcript = control<TranscriptView>(design_name::transcript_view);
    transcript.set_allowed_folder(QString::fromStdString(core_->program_folder.string()));
    transcript.set_shown_face(shown_face);
    bind(definition);
}

MainWindow::~MainWindow() = default;

void MainWindow::build(const WindowDefinition& definition, ClientConnection* injected_client) {
    window_->setObjectName(from_utf8(definition.name));
    window_->setWindowTitle(from_utf8(definition.title));
    window_->setGeometry(definition.geometry);
    window_->set_background_picture(resource_picture(definition.background_picture));

    for (const ControlDefinition& control : definition.controls) {
        const QString name = from_utf8(control.name);
        if (control.kind == ControlKind::tcp_client) {
            if (injected_client) {
                client_ = injected_client;
                continue;
            }
            auto* client = new TcpClient(window_.get());
            client->setObjectName(name);
            client_ = client;
            controls_.insert(name, client);
            continue;
        }
        QWidget* widget = create_widget(control);
        widget->setObjectName(name);
        controls_.insert(name, widget);
    }
    // Parents exist only once every control does.
    for (const ControlDefinition& control : definition.controls) {
        auto* widget = qobject_cast<QWidget*>(controls_.value(from_utf8(control.name)));
        if (!widget) continue;
        QWidget* parent = control.parent.empty() ? window_.get() : &this->control<QWidget>(control.parent);
        widget->setParent(parent);
        widget->setGeometry(control.geometry);
        widget->setEnabled(control.enabled);
        if (!takes_focus(control.kind)) widget->setFocusPolicy(Qt::NoFocus);
        widget->setVisible(control.visible);
    }
    // Earlier controls lie above later ones.
    for (auto it = definition.controls.rbegin(); it != definition.controls.rend(); ++it)
        if (auto* widget = qobject_cast<QWidget*>(controls_.value(from_utf8(it->name)))) widget->raise();

    tray_ = new TrayIcon(window_.get());
    // Never part of a menu bar: it only pops up from the tray icon.
    tray_menu_ = new QMenu(from_utf8(definition.tray_menu_caption), window_.get());
    tray_menu_->setObjectName(from_utf8(design_name::tray_menu));
    for (const TrayMenuItem& item : definition.tray_menu) {
        if (item.caption == "-")
            tray_menu_->addSeparator()->setObjectName(QStringLiteral("tray_menu_separator"));
        else
            tray_menu_->addAction(from_utf8(item.caption));
    }
}

void MainWindow::bind(const WindowDefinition& definition) {
    for (const Binding& binding : definition.bindings) {
        const Handler handler = binding.handler;
        switch (binding.event) {
        case Event::activated:
            QObject::connect(window_.get(), &ShapedWindow::activated, window_.get(),
                             [this, handler] { run(handler); });
            break;
        case Event::tray_icon_event:
            QObject::connect(tray_, &TrayIcon::tray_icon_event, window_.get(),
                             [this, handler](int action) { run(handler, {.tray_action = action}); });
            break;
        default:  // created is raised by load_window itself
            break;
        }
    }
    for (const ControlDefinition& control : definition.controls) bind_control(control);
    const QList<QAction*> actions = tray_menu_->actions();
    for (qsizetype i = 0; i < actions.size() && i < qsizetype(definition.tray_menu.size()); ++i) {
        const std::optional<Handler> handler = definition.tray_menu[std::size_t(i)].handler;
        if (!handler) continue;
        QObject::connect(actions[i], &QAction::triggered, window_.get(), [this, h = *handler] { run(h); });
    }
}

void MainWindow::bind_control(const ControlDefinition& control) {
    QObject* object = controls_.value(from_utf8(control.name));
    if (!object) return;  // a connection handed in from outside: its events are the caller's
    QObject* context = window_.get();
    for (const Binding& binding : control.bindings) {
        const Handler h = binding.handler;
        auto plain = [this, h] { run(h); };
        switch (binding.event) {
        case Event::clicked:
            QObject::connect(qobject_cast<ImageButton*>(object), &ImageButton::clicked, context, plain);
            break;
        case Event::selection_changed:
            QObject::connect(qobject_cast<QComboBox*>(object), &QComboBox::activated, context, plain);
            break;
        case Event::colour_chosen:
            QObject::connect(qobject_cast<ColourPicker*>(object), &ColourPicker::colour_chosen, context,
                             plain);
            break;
        case Event::item_chosen:
            QObject::connect(qobject_cast<IconList*>(object), &IconList::item_chosen, context, plain);
            break;
        case Event::mouse_moved:
            QObject::connect(
                qobject_cast<IconList*>(object), &IconList::mouse_moved, context,
                [this, h](int x, int y, int key_state) { run(h, {.x = x, .y = y, .key_state = key_state}); });
            break;
        case Event::key_down: {
            auto* watcher = new KeyDownWatcher(*qobject_cast<QWidget*>(object));
            QObject::connect(watcher, &KeyDownWatcher::key_down, context, [this, h](int key_code, int shift) {
                run(h, {.key_code = key_code, .shift_state = shift});
            });
            break;
        }
        case Event::data_arrived:
            QObject::connect(qobject_cast<TcpClient*>(object), &TcpClient::data_arrived, context, plain);
            break;
        case Event::connection_closed:
            QObject::connect(qobject_cast<TcpClient*>(object), &TcpClient::connection_closed, context, plain);
            break;
        case Event::created:
        case Event::activated:
        case Event::tray_icon_event:
            qFatal("a window event bound to control %s", std::string(control.name).c_str());
        }
    }
}

void MainWindow::load_window() {
    window_->show();
    for (const Binding& binding : definition_.bindings)
        if (binding.event == Event::created) run(binding.handler);
}

void MainWindow::run(Handler handler, const EventArguments& arguments) {
    handler_function(handler)(*this, arguments);
}

QObject* MainWindow::find_control(std::string_view name) const {
    QObject* found = controls_.value(from_utf8(name));
    if (!found) qFatal("the main window has no control named %s", std::string(name).c_str());
    return found;
}

void MainWindow::wrong_control_type(std::string_view name) {
    qFatal("control %s is not of the type asked for", std::string(name).c_str());
}

}  // namespace mivvo
