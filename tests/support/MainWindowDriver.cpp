/*
 * Turns an entry's text into a real mouse click on a list of the main window. chooseDomain and
 * chooseComputer pick the list, choose shows the window, and clickEntry finds the entry, scrolls
 * to it and clicks it. A missing entry is reported both as a GoogleTest failure and as false, so
 * that the caller can stop. The listener destroys the window after each test.
 */
#include "support/MainWindowDriver.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTest>

#include "browse/frmDirwarden.h"

namespace testsupport {

namespace {

// Every test starts without a main window: the one before it belonged to another network.
class MainWindowReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { frmDirwarden::destroyInstance(); }
};

// The pointer to member lets both callers name their list before the window instance is fetched.
bool choose(QListWidget* frmDirwarden::*list, const QString& entry) {
    frmDirwarden& window = frmDirwarden::instance();
    window.show();
    return clickEntry(*(window.*list), entry);
}

QStringList entries(const QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
    return texts;
}

}  // namespace

bool clickEntry(QListWidget& list, const QString& entry) {
    const QList<QListWidgetItem*> found = list.findItems(entry, Qt::MatchExactly);
    if (found.isEmpty()) {
        ADD_FAILURE() << "no entry \"" << entry.toStdString() << "\" in "
                      << list.objectName().toStdString() << ": "
                      << entries(list).join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    QListWidgetItem* item = found.first();
    // Layout and scrolling come first, because visualItemRect answers in viewport coordinates for
    // the current scroll position; the click goes to the viewport for the same reason.
    list.doItemsLayout();
    list.scrollToItem(item);
    const QRect rect = list.visualItemRect(item);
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
