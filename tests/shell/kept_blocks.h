#pragma once

#include <QTextBlock>
#include <QTextDocument>

namespace mivvo::testing {

// Marks every block shown now, so a test can tell which ones an update kept.
inline constexpr int k_shown_before = 1;

inline int mark_blocks(QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++count)
        block.setUserState(k_shown_before);
    return count;
}

inline int kept_blocks(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        count += block.userState() == k_shown_before;
    return count;
}

}  // namespace mivvo::testing
