/*
 * Shows captioned pictures cut from one image strip. set_image_list must come before insert_item,
 * since items look up their picture by index when inserted and never again. A filter on the
 * viewport turns its mouse moves into mouse_moved in the list's coordinates, with Windows-style
 * key bits, and a click on an item is emitted as item_chosen.
 */
#include "shell/toolkit/icon_list.h"

#include <QMouseEvent>

namespace mivvo {
namespace {

// With uniform item sizes and Adjust mode, every item gets this same cell and the rows reflow when
// the width changes.
constexpr QSize k_cell{44, 46};

// The key state of a Windows mouse message.
int key_state(const QMouseEvent& event) {
    int state = 0;
    // For example, the left button held with Ctrl gives 0x09.
    if (event.buttons() & Qt::LeftButton) state |= 0x01;
    if (event.buttons() & Qt::RightButton) state |= 0x02;
    if (event.modifiers() & Qt::ShiftModifier) state |= 0x04;
    if (event.modifiers() & Qt::ControlModifier) state |= 0x08;
    if (event.buttons() & Qt::MiddleButton) state |= 0x10;
    return state;
}

}  // namespace

IconList::IconList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(false);
    setUniformItemSizes(true);
    setGridSize(k_cell);
    setMouseTracking(true);
    // Moves over the items reach the viewport, not the list; tracking on the viewport reports them
    // with no button held.
    viewport()->setMouseTracking(true);
    viewport()->installEventFilter(this);
    connect(this, &QListWidget::itemClicked, this, [this] { emit item_chosen(); });
}

void IconList::set_image_list(const QImage& strip, QSize image_size) {
    images_.clear();
    // Old pictures are dropped first; an empty strip or size leaves none.
    if (strip.isNull() || image_size.isEmpty()) return;
    // Only whole images are cut: a strip 100 wide with images 32 wide gives 3, and the last 4
    // pixels are dropped.
    for (int x = 0; x + image_size.width() <= strip.width(); x += image_size.width())
        images_.push_back(QPixmap::fromImage(strip.copy(QRect(QPoint(x, 0), image_size))));
    setIconSize(image_size);
}

void IconList::insert_item(int position, const QString& caption, int image_index) {
    auto* item = new QListWidgetItem(caption);
    if (image_index >= 0 && image_index < images_.size()) item->setIcon(QIcon(images_[image_index]));
    item->setTextAlignment(Qt::AlignHCenter);
    // Negative or past-the-end positions append.
    if (position < 0 || position > count()) position = count();
    insertItem(position, item);
}

QString IconList::item_caption(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

int IconList::selected_index() const { return currentRow(); }

bool IconList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewport() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Maps from viewport to list coordinates, so points outside stay outside, negative to the
        // left and above.
        const QPoint at = viewport()->mapTo(this, move->position().toPoint());
        emit mouse_moved(at.x(), at.y(), key_state(*move));
    }
    // The move is not swallowed; the view still handles it.
    return QListWidget::eventFilter(watched, event);
}

}  // namespace mivvo
