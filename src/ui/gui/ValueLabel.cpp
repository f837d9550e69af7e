#include "ui/gui/ValueLabel.h"

#include <QAccessible>
#include <QLabel>
#include <QVariant>

#include "ui/gui/Accessibility.h"

namespace ui {

namespace {
constexpr const char* kValueLabel = "dwValueLabel";
}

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

}  // namespace ui
