#pragma once
// Gives a control its name as its object name and as its accessible description, so tests,
// screenshots and assistive technology all find it by the same name.
#include <QString>
#include <QWidget>

namespace ui {

template <typename Widget>
Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleDescription(name);
    return widget;
}

}  // namespace ui
