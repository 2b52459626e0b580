#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace mivvo::testing {

// Closes every modal message box soon after it opens, keeping its title and
// text, so a test can drive code that waits for the user.
class MessageBoxWatcher {
public:
    struct Box {
        QString title;
        QString text;
    };

    MessageBoxWatcher() {
        timer_.setInterval(k_poll_interval_ms);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->isHidden()) return;
            boxes.push_back({box->windowTitle(), box->text()});
            box->done(QMessageBox::Ok);
        });
        timer_.start();
    }

    std::vector<Box> boxes;

private:
    static constexpr int k_poll_interval_ms = 5;
    QTimer timer_;
};

}  // namespace mivvo::testing
