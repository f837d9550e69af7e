#pragma once
// What assistive technology sees of a tab bar: a page-tab list that carries its control name as
// its description (Qt's own leaves it empty), with one pressable page tab per tab.
#include <QAccessibleWidget>
#include <QMap>

class QTabBar;

namespace ui {

class TabBarAccessible : public QAccessibleWidget {
  public:
    explicit TabBarAccessible(QTabBar* bar);
    ~TabBarAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

  private:
    QTabBar* bar() const;

    // The tabs have no object of their own: their interfaces are kept here and registered
    // with the accessibility cache, and dropped with the bar's.
    mutable QMap<int, QAccessible::Id> m_tabs;
};

}  // namespace ui
