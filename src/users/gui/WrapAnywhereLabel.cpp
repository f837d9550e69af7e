/*
 * Measures and paints plain text with one shared set of flags, so the height that heightForWidth
 * reports to the layout fits the lines that paintEvent draws in place of QLabel's own painting.
 */
#include "users/gui/WrapAnywhereLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
}  // namespace

WrapAnywhereLabel::WrapAnywhereLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapAnywhereLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Keeps the width positive when the margins exceed it: width 10 with margins of 6 and 6 gives
    // -2, so 1 is used.
    const int textWidth = std::max(1, width - margins.left() - margins.right());
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, QWIDGETSIZE_MAX), kTextFlags, text());
    // An empty text still gets the height of one line.
    return std::max(bounds.height(), fontMetrics().height()) + margins.top() + margins.bottom();
}

QSize WrapAnywhereLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right() + fontMetrics().averageCharWidth(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void WrapAnywhereLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), kTextFlags, palette(), isEnabled(), text(),
                          foregroundRole());
}
