#pragma once

#include <QEvent>
#include <QObject>
#include <QStringList>
#include <initializer_list>
#include <utility>
#include <vector>

namespace mivvo::testing {

// Records, in order, the events of the given types that the watched
// objects receive, each as "label object-name".
class EventLog final : public QObject {
public:
    EventLog(std::initializer_list<std::pair<QEvent::Type, const char*>> types,
             std::initializer_list<QObject*> watched)
        : types_(types) {
        for (QObject* object : watched) object->installEventFilter(this);
    }
    QStringList entries;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        for (const auto& [type, label] : types_)
            if (event->type() == type) entries << QString::fromUtf8(label) + u' ' + watched->objectName();
        return false;
    }

private:
    std::vector<std::pair<QEvent::Type, const char*>> types_;
};

}  // namespace mivvo::testing
