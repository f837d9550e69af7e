/*
 * Exposes a tab bar and its tabs to assistive technology. The bar's interface creates a tab's
 * interface when child() is first asked for it, registers it and remembers its id by index;
 * childAt and focusChild go through child() too, so a tab keeps one interface. Tab interfaces
 * store only the bar and an index and read caption, state and position from the bar on each call.
 * They therefore stand for a position, not for a particular page.
 */
#include "ui/gui/TabBarAccessible.h"

#include <QPointer>
#include <QTabBar>
#include <QWindow>

namespace ui {

namespace {

// The placeholder keeps literal ampersands out of the removal: "R&&D &List" becomes "R&D List",
// where removing every "&" at once would give "RD List".
QString withoutAccessKey(QString text) {
    // "&&" is a literal ampersand; a single "&" marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// One tab of a bar: named by its caption, selected while current, chosen by its Press action.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(QTabBar* bar, int index) : m_bar(bar), m_index(index) {}

    // False once the bar is destroyed or has too few tabs for this index; the methods that read
    // the tab check this first.
    bool isValid() const override { return m_bar && m_index < m_bar->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_bar.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return withoutAccessKey(m_bar->tabText(m_index));
        if (t == QAccessible::Description) return m_bar->tabToolTip(m_index);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        // tabRect is relative to the bar, while accessibility wants screen coordinates; only the
        // corner needs mapping, the size stays.
        const QRect r = m_bar->tabRect(m_index);
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) return s;
        s.selectable = true;
        s.selected = m_bar->currentIndex() == m_index;
        s.disabled = !m_bar->isEnabled() || !m_bar->isTabEnabled(m_index);
        s.invisible = !m_bar->isVisible() || !m_bar->isTabVisible(m_index);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // An unknown action, a vanished tab or a tab disabled by itself leaves the current tab
        // unchanged.
        if (name == pressAction() && isValid() && m_bar->isTabEnabled(m_index))
            m_bar->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Becomes null when the bar is destroyed, so an interface still held by a client does not
    // reach a dead widget.
    QPointer<QTabBar> m_bar;
    int m_index;
};

}  // namespace

TabBarAccessible::TabBarAccessible(QTabBar* bar)
    : QAccessibleWidget(bar, QAccessible::PageTabList) {}

TabBarAccessible::~TabBarAccessible() {
    // Deleting by id removes the cache entry and destroys the tab interface with it.
    for (QAccessible::Id id : std::as_const(m_tabs)) QAccessible::deleteAccessibleInterface(id);
}

QTabBar* TabBarAccessible::bar() const {
    return static_cast<QTabBar*>(widget());
}

QString TabBarAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        // The bar is named after its current tab; a bar without a current tab has index -1 and
        // gets an empty name.
        const int current = bar()->currentIndex();
        return current < 0 ? QString() : withoutAccessKey(bar()->tabText(current));
    }
    if (t == QAccessible::Description) return bar()->accessibleDescription();
    return QAccessibleWidget::text(t);
}

int TabBarAccessible::childCount() const {
    return bar()->count();
}

QAccessibleInterface* TabBarAccessible::child(int index) const {
    if (index < 0 || index >= bar()->count()) return nullptr;
    auto found = m_tabs.constFind(index);
    if (found != m_tabs.constEnd()) return QAccessible::accessibleInterface(*found);
    auto* tab = new TabAccessible(bar(), index);
    // The cache owns the interface from here on, so the map holds its id rather than the pointer.
    m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
    return tab;
}

// Finds only tabs that child() has already handed out; other interfaces give -1.
int TabBarAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (auto it = m_tabs.constBegin(); it != m_tabs.constEnd(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
}

QAccessibleInterface* TabBarAccessible::childAt(int x, int y) const {
    // tabAt gives -1 for a point beside the tabs, which child() turns into null.
    const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
    return child(index);
}

QAccessibleInterface* TabBarAccessible::focusChild() const {
    // Keyboard focus belongs to the bar as a whole, so its current tab is reported as the focused
    // child.
    return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
}

}  // namespace ui
