#include "ui/gui/ValueLabel.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVariant>
#include <algorithm>

#include "ui/gui/Accessibility.h"
#include "ui/gui/Named.h"

namespace ui {

namespace {
constexpr const char* kValueLabel = "dwValueLabel";

// Watches a value label for its first press and makes it selectable then: Qt has given the
// focus by the press's position before the press reaches the label's filters, and found no
// taker in a label that is not yet focusable.
class SelectableOnPress final : public QObject {
  public:
    explicit SelectableOnPress(QLabel* label) : QObject(label) {
        setObjectName(QStringLiteral("dwSelectableOnPress"));
        label->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            makeSelectable(static_cast<QLabel*>(watched));
        return false;
    }
};

SelectableOnPress* pendingSelection(const QObject* label);

// A value label that may wait to become selectable. While it waits it draws its text where
// and as a selectable label draws its one-line document: the line box centred in the contents
// and aligned to whole pixels, the text on its baseline in the document's colour, clipped to
// the box (whose top cuts what rises above the line, such as the ring of an Å).
class ValueText final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override {
        if (!pendingSelection(this)) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        drawFrame(&painter);
        QStyleOption option;
        option.initFrom(this);
        QPalette palette = option.palette;
        if (foregroundRole() != QPalette::Text && isEnabled())
            palette.setColor(QPalette::Text, palette.color(foregroundRole()));
        const QRect contents = contentsRect();
        const QFontMetricsF metrics(font());
        const qreal above = std::max((contents.height() - metrics.height()) / 2, 0.0);
        const QRect box =
            QRectF(contents.x(), contents.y() + above, contents.width(), contents.height())
                .toAlignedRect();
        painter.translate(box.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), box.size()));
        painter.setPen(palette.color(QPalette::Text));
        painter.drawText(QPointF(0, metrics.ascent()), text());
    }
};

SelectableOnPress* pendingSelection(const QObject* label) {
    return label ? label->findChild<SelectableOnPress*>(QStringLiteral("dwSelectableOnPress"),
                                                        Qt::FindDirectChildrenOnly)
                 : nullptr;
}

// True when the plain drawing is known to match the document's for text: one line of
// left-to-right Latin (with its accents) and common signs, all in the label's own font. A
// fallback font, another script or another direction can size or place it differently.
bool drawnAlikePlain(const QLabel* label, const QString& text) {
    const QFontMetrics metrics = label->fontMetrics();
    for (const char32_t c : text.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Latin && script != QChar::Script_Common &&
            script != QChar::Script_Inherited)
            return false;
        if (QChar::category(c) == QChar::Other_Control) return false;
        const QChar::Direction direction = QChar::direction(c);
        if (direction == QChar::DirR || direction == QChar::DirAL || direction == QChar::DirRLE ||
            direction == QChar::DirRLO || direction == QChar::DirRLI || direction == QChar::DirFSI)
            return false;
        if (!metrics.inFontUcs4(c)) return false;
    }
    return true;
}

// The label stops waiting and is selectable from now on.
void stopWaiting(QLabel* label, SelectableOnPress* pending) {
    label->removeEventFilter(pending);
    // Called from the filter's own event: it goes once the event is through, or with the
    // label; unnamed, it is no longer found as waiting.
    pending->setObjectName(QString());
    pending->deleteLater();
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

}  // namespace

QLabel* showsValue(QLabel* label) {
    // The factory must be there before the label's accessible interface is first asked for.
    installAccessibility();
    label->setProperty(kValueLabel, true);
    // Naming the label may have made Qt's interface for it already; the next ask makes ours.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    return label;
}

bool isValueLabel(const QObject* object) {
    return object && object->property(kValueLabel).toBool();
}

QLabel* valueLabel(const QString& name, QWidget* parent, int minimumWidth, int frameStyle,
                   Selection selection) {
    auto* label = showsValue(named(new ValueText(parent), name));
    label->setFrameStyle(frameStyle);
    label->setTextFormat(Qt::PlainText);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(minimumWidth);
    if (selection == Selection::Immediate)
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    else
        new SelectableOnPress(label);
    return label;
}

bool waitsToBeSelectable(const QObject* object) {
    return pendingSelection(object) != nullptr;
}

void makeSelectable(QLabel* label) {
    SelectableOnPress* pending = pendingSelection(label);
    if (!pending) return;
    stopWaiting(label, pending);
    if (label->isEnabled()) label->setFocus(Qt::MouseFocusReason);
}

void showValue(QLabel* label, const QString& text) {
    if (SelectableOnPress* pending = pendingSelection(label);
        pending && !drawnAlikePlain(label, text))
        stopWaiting(label, pending);
    label->setText(text);
    label->setToolTip(text);
}

}  // namespace ui
