#pragma once
// Clicks on the controls of a shown window the way a user would.
#include <QAbstractButton>
#include <QTest>

#include "ui/gui/ListView.h"

namespace groupstest {

inline void clickRow(ui::ListView* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRowRect(row).center());
}

inline void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

inline QStringList entries(const ui::ListView* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts.append(list->text(i));
    return texts;
}

}  // namespace groupstest
