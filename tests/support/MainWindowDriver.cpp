#include "support/MainWindowDriver.h"

#include <gtest/gtest.h>

#include <QTest>

#include "browse/frmDirwarden.h"
#include "ui/gui/ListView.h"

namespace testsupport {

namespace {

// Every test starts without a main window: the one before it belonged to another network.
class MainWindowReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { frmDirwarden::destroyInstance(); }
};

bool choose(ui::ListView* frmDirwarden::*list, const QString& entry) {
    frmDirwarden& window = frmDirwarden::instance();
    window.show();
    return clickEntry(*(window.*list), entry);
}

QStringList entries(const ui::ListView& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.text(i);
    return texts;
}

}  // namespace

bool clickEntry(ui::ListView& list, const QString& entry) {
    const int row = list.findRow(entry);
    if (row < 0) {
        ADD_FAILURE() << "no entry \"" << entry.toStdString() << "\" in "
                      << list.objectName().toStdString() << ": "
                      << entries(list).join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    list.doItemsLayout();
    list.scrollTo(list.rows().index(row));
    const QRect rect = list.visualRowRect(row);
    if (!rect.isValid()) {
        ADD_FAILURE() << "entry \"" << entry.toStdString() << "\" is not on screen";
        return false;
    }
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

// GoogleTest's listener list takes ownership of the appended object, so it is not deleted here.
void installMainWindowReset() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new MainWindowReset);
}

bool chooseDomain(const QString& entry) {
    return choose(&frmDirwarden::lstDomains, entry);
}

bool chooseComputer(const QString& entry) {
    return choose(&frmDirwarden::lstComputers, entry);
}

}  // namespace testsupport
