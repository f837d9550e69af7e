#include "ui/gui/QtListBox.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "ui/ListOrder.h"

namespace ui {

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;
// Entries with the most characters are the widest in practice; measuring a few of them
// instead of all keeps a bulk fill from measuring every text.
constexpr size_t kMeasuredEntries = 16;

std::vector<const QString*> longest(const QStringList& texts) {
    // A heap of the longest so far, the shortest of them on top.
    const auto longer = [](const QString* a, const QString* b) { return a->size() > b->size(); };
    std::vector<const QString*> heap;
    heap.reserve(kMeasuredEntries);
    for (const QString& text : texts) {
        if (heap.size() < kMeasuredEntries) {
            heap.push_back(&text);
            std::push_heap(heap.begin(), heap.end(), longer);
        } else if (text.size() > heap.front()->size()) {
            std::pop_heap(heap.begin(), heap.end(), longer);
            heap.back() = &text;
            std::push_heap(heap.begin(), heap.end(), longer);
        }
    }
    return heap;
}

// How wide the entries of a list are, known once for every list of one style, font and
// delegate: what the style adds to an entry's text and an entry's height (the same for every
// one-line entry without icon), and the advances of the ASCII characters, each measured the
// first time a text needs it.
class EntryMetrics {
  public:
    static EntryMetrics& of(const QListWidget& widget) {
        // Fonts must go before the application does.
        static EntryMetrics* last = nullptr;
        if (!last) {
            last = new EntryMetrics;
            qAddPostRoutine([] { delete std::exchange(last, nullptr); });
        }
        const Key key{widget.style(), widget.itemDelegate()->metaObject(), widget.font(),
                      widget.logicalDpiY()};
        if (!(last->m_key == key)) *last = EntryMetrics(key);
        return *last;
    }

    // The width of an entry showing text, measured on the widget's first entry when it is the
    // first list of its kind.
    int entryWidth(qreal textWidth, QListWidget& widget) {
        if (m_height < 0) measureFrame(widget);
        return int(std::ceil(textWidth)) + m_margins;
    }
    int entryHeight(QListWidget& widget) {
        if (m_height < 0) measureFrame(widget);
        return m_height;
    }

    // A text's width from the advances of its characters: far cheaper than shaping it, and
    // most lists hold ASCII alone. Kerning is left out, which mostly makes the estimate a
    // little wider; a slack of one average character covers fonts that kern outwards.
    qreal textWidth(QStringView text) {
        qreal width = m_slack;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_advances.size()) return m_metrics.horizontalAdvance(text.toString());
            qreal& advance = m_advances[u];
            if (advance < 0) advance = m_metrics.horizontalAdvance(c);
            width += advance;
        }
        return width;
    }

  private:
    struct Key {
        const QStyle* style = nullptr;
        const QMetaObject* delegate = nullptr;
        QFont font;
        int dpi = 0;
        bool operator==(const Key&) const = default;
    };

    EntryMetrics() : m_metrics(QFont()) {}
    explicit EntryMetrics(const Key& key)
        : m_key(key), m_metrics(key.font), m_slack(m_metrics.averageCharWidth()) {
        m_advances.fill(-1);
    }

    void measureFrame(QListWidget& widget) {
        QListWidgetItem* first = widget.item(0);
        const QSize hint = first->sizeHint();
        first->setSizeHint(QSize());
        const QSize natural = widget.sizeHintForIndex(widget.model()->index(0, 0));
        first->setSizeHint(hint);
        m_margins = natural.width() - widget.fontMetrics().horizontalAdvance(first->text());
        m_height = natural.height();
    }

    Key m_key;
    QFontMetricsF m_metrics;
    qreal m_slack = 0;
    std::array<qreal, 128> m_advances{};
    int m_margins = 0;
    int m_height = -1;
};

// Puts the entries in the given order (the i-th becomes what was entries[order[i]]), their
// item data with them: moved round the cycles of the order in place, so that the texts are
// neither copied nor given a second list.
void arrange(ListEntries& entries, const std::vector<uint32_t>& order) {
    QString* texts = entries.texts.data();
    long* data = entries.data.empty() ? nullptr : entries.data.data();
    std::vector<bool> placed(order.size());
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start]) continue;
        QString text = std::move(texts[start]);
        const long datum = data ? data[start] : 0;
        size_t at = start;
        for (; order[at] != start; at = order[at]) {
            texts[at] = std::move(texts[order[at]]);
            if (data) data[at] = data[order[at]];
            placed[at] = true;
        }
        texts[at] = std::move(text);
        if (data) data[at] = datum;
        placed[at] = true;
    }
}

}  // namespace

QtListBox::QtListBox(QListWidget* widget, bool sorted) : m_widget(widget), m_sorted(sorted) {
    m_widget->setUniformItemSizes(true);
}

void QtListBox::Clear() {
    m_widget->clear();
    m_widest = 0;
}

void QtListBox::AddItems(ListEntries entries) {
    if (entries.texts.isEmpty()) return;
    // Entries that join others go one by one: listings fill lists that start empty.
    if (m_widget->count() > 0) return ListBox::AddItems(std::move(entries));
    if (m_sorted && !entries.arrival.inOrder())
        arrange(entries, sortedOrder(entries.texts, entries.arrival.shared()));
    const QStringList& texts = entries.texts;
    m_widget->addItems(texts);
    for (size_t i = 0; i < entries.data.size(); ++i) {
        if (entries.data[i] != 0) SetItemData(int(i), entries.data[i]);
    }
    std::vector<const QString*> measured = longest(texts);
    measured.push_back(&texts.front());
    widen(measured);
}

void QtListBox::widen(const std::vector<const QString*>& texts) {
    QListWidgetItem* first = m_widget->item(0);
    if (!first) return;
    EntryMetrics& metrics = EntryMetrics::of(*m_widget);
    for (const QString* text : texts)
        m_widest = std::max(m_widest, metrics.entryWidth(metrics.textWidth(*text), *m_widget));
    first->setSizeHint(QSize(m_widest, metrics.entryHeight(*m_widget)));
}

int QtListBox::AddItem(const QString& text) {
    int row = m_widget->count();
    // Directories mostly hand their entries over in order: try the end before searching.
    if (m_sorted && row > 0 && sortsBefore(text, m_widget->item(row - 1)->text())) {
        // Binary search for the first entry that sorts after text, case-insensitively.
        int lo = 0;
        int hi = row;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (!sortsBefore(text, m_widget->item(mid)->text()))
                lo = mid + 1;
            else
                hi = mid;
        }
        row = lo;
    }
    m_widget->insertItem(row, text);
    widen({&text});
    return row;
}

int QtListBox::ListCount() const {
    return m_widget->count();
}

QString QtListBox::List(int index) const {
    const QListWidgetItem* item = m_widget->item(index);
    return item ? item->text() : QString();
}

long QtListBox::ItemData(int index) const {
    const QListWidgetItem* item = m_widget->item(index);
    return item ? item->data(kItemDataRole).toLongLong() : 0;
}

void QtListBox::SetItemData(int index, long data) {
    if (QListWidgetItem* item = m_widget->item(index))
        item->setData(kItemDataRole, qlonglong(data));
}

// The selected entry: an entry that is only current (a list that took the focus) is not
// chosen, and assistive technology selects without moving the current entry.
int QtListBox::ListIndex() const {
    const QList<QListWidgetItem*> selected = m_widget->selectedItems();
    return selected.isEmpty() ? -1 : m_widget->row(selected.first());
}

void QtListBox::SetListIndex(int index) {
    m_widget->setCurrentRow(index);
    if (index < 0) m_widget->clearSelection();
}

}  // namespace ui
