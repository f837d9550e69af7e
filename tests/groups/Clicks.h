#pragma once
// Clicks on the controls of a shown window the way a user would.
#include <QAbstractButton>
#include <QListWidget>
#include <QTest>

namespace groupstest {

inline void clickRow(QListWidget* list, int row) {
    QListWidgetItem* item = list->item(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->item(i)->text());
    return texts;
}

}  // namespace groupstest
