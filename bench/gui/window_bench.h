#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QTextEdit>

namespace mivvo::bench {

// Everything on screen: the layout of the whole document (the scroll bar
// needs its height) and the visible part painted.
inline void finish_on_screen(QTextEdit& view) {
    benchmark::DoNotOptimize(view.document()->documentLayout()->documentSize());
    view.viewport()->repaint();
}

}  // namespace mivvo::bench
