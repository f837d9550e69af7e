#pragma once
// Reads and drives controls the way assistive technology does, through Qt's accessible
// interfaces, and checks the rules every window keeps: each named control carries its name,
// each value label reads as its value and is labelled by its caption.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QTabBar>
#include <QWidget>

#include "ui/gui/ListView.h"

namespace accessibilitytest {

inline QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(iface, nullptr) << widget->objectName().toStdString();
    return iface;
}

inline QString name(QWidget* widget) {
    return accessible(widget)->text(QAccessible::Name);
}

// What a screen reader reads as the text of a control: its text interface when it has one.
inline QString spokenText(QWidget* widget) {
    QAccessibleTextInterface* text = accessible(widget)->textInterface();
    return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text interface>");
}

// The names of the controls that label widget ("labelled by").
inline QStringList labelledBy(QWidget* widget) {
    QStringList names;
    for (const auto& [other, relation] : accessible(widget)->relations(QAccessible::Label))
        names << other->text(QAccessible::Name);
    return names;
}

// Runs an accessible action of a control, as a desktop test tool or a screen reader does.
inline void doAction(QAccessibleInterface* iface, const QString& action) {
    ASSERT_NE(iface->actionInterface(), nullptr);
    ASSERT_TRUE(iface->actionInterface()->actionNames().contains(action))
        << iface->actionInterface()->actionNames().join(QLatin1Char(',')).toStdString();
    iface->actionInterface()->doAction(action);
}

// Chooses the entry of a list through its accessible cell, which selects it.
inline void chooseThroughBus(ui::ListView* list, const QString& entry) {
    ASSERT_EQ(list->texts().count(entry), 1) << entry.toStdString();
    QAccessibleInterface* cell = accessible(list)->child(list->findRow(entry));
    ASSERT_NE(cell, nullptr);
    doAction(cell, QAccessibleActionInterface::toggleAction());
}

// Every control with a name carries it as its accessible description.
inline void expectEveryControlNamed(QWidget* window) {
    EXPECT_EQ(accessible(window)->text(QAccessible::Description), window->objectName());
    EXPECT_TRUE(window->objectName().startsWith(QStringLiteral("frm")))
        << window->objectName().toStdString();
    int named = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const QString objectName = control->objectName();
        // Qt names some parts of its own controls (a tab bar's scroll buttons); those are the
        // toolkit's, not the window's.
        if (objectName.isEmpty() || objectName.startsWith(QStringLiteral("qt_")) ||
            qobject_cast<QTabBar*>(control->parentWidget()))
            continue;
        ++named;
        EXPECT_EQ(accessible(control)->text(QAccessible::Description), objectName)
            << control->metaObject()->className();
    }
    EXPECT_GT(named, 0);
}

// Every caption label that labels another label: the labelled one reads as the value it shows
// (also when that is empty) and is labelled by the caption. Returns how many there were.
inline int expectValueLabelsReadAsValues(QWidget* window) {
    int values = 0;
    for (QLabel* caption : window->findChildren<QLabel*>()) {
        auto* value = qobject_cast<QLabel*>(caption->buddy());
        if (!value) continue;
        ++values;
        const std::string where = value->objectName().toStdString();
        EXPECT_EQ(name(value), value->text()) << where;
        EXPECT_EQ(spokenText(value), value->text()) << where;
        EXPECT_TRUE(labelledBy(value).contains(name(caption))) << where;
        EXPECT_NE(name(caption), QString()) << where;
    }
    return values;
}

}  // namespace accessibilitytest
