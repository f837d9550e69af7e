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

// Entries with the most characters are the widest in practice; measuring a few of them
// instead of all keeps a bulk fill from measuring every text.
constexpr size_t kMeasuredEntries = 16;

std::vector<QStringView> longest(const TextList& texts) {
    // A heap of the longest so far, the shortest of them on top.
    const auto longer = [](QStringView a, QStringView b) { return a.size() > b.size(); };
    std::vector<QStringView> heap;
    heap.reserve(kMeasuredEntries + 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QStringView text = texts[i];
        if (heap.size() < kMeasuredEntries) {
            heap.push_back(text);
            std::push_heap(heap.begin(), heap.end(), longer);
        } else if (text.size() > heap.front().size()) {
            std::pop_heap(heap.begin(), heap.end(), longer);
            heap.back() = text;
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
    static EntryMetrics& of(const ListView& widget) {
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
    int entryWidth(qreal textWidth, ListView& widget) {
        if (m_height < 0) measureFrame(widget);
        return int(std::ceil(textWidth)) + m_margins;
    }
    int entryHeight(ListView& widget) {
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

    void measureFrame(ListView& widget) {
        ListRows& rows = widget.rows();
        const QSize hint = rows.uniformSize();
        rows.setUniformSize(QSize());
        const QSize natural = widget.sizeHintForIndex(rows.index(0));
        rows.setUniformSize(hint);
        m_margins = natural.width() - widget.fontMetrics().horizontalAdvance(widget.text(0));
        m_height = natural.height();
    }

    Key m_key;
    QFontMetricsF m_metrics;
    qreal m_slack = 0;
    std::array<qreal, 128> m_advances{};
    int m_margins = 0;
    int m_height = -1;
};

}  // namespace

QtListBox::QtListBox(ListView* widget, bool sorted) : m_widget(widget), m_sorted(sorted) {}

void QtListBox::Clear() {
    m_widget->clear();
}

void QtListBox::AddItems(ListEntries entries) {
    if (entries.texts.isEmpty()) return;
    // Entries that join others go one by one: listings fill lists that start empty.
    if (m_widget->count() > 0) return ListBox::AddItems(std::move(entries));
    if (m_sorted && !entries.arrival.inOrder()) {
        const std::vector<uint32_t> order = sortedOrder(entries.texts, entries.arrival.shared());
        entries.texts.reorder(order);
        if (!entries.data.empty()) {
            entries.data.resize(order.size(), 0);
            std::vector<long> data(order.size());
            for (size_t i = 0; i < order.size(); ++i) data[i] = entries.data[order[i]];
            entries.data = std::move(data);
        }
    }
    std::vector<QStringView> measured = longest(entries.texts);
    m_widget->rows().take(std::move(entries.texts), std::move(entries.data));
    // The views point into the blocks of texts, which moved with the list and stayed put.
    measured.push_back(m_widget->rows().text(0));
    widen(measured);
}

void QtListBox::widen(const std::vector<QStringView>& texts) {
    ListRows& rows = m_widget->rows();
    if (rows.count() == 0) return;
    EntryMetrics& metrics = EntryMetrics::of(*m_widget);
    int widest = rows.uniformSize().isValid() ? rows.uniformSize().width() : 0;
    for (QStringView text : texts)
        widest = std::max(widest, metrics.entryWidth(metrics.textWidth(text), *m_widget));
    rows.setUniformSize(QSize(widest, metrics.entryHeight(*m_widget)));
}

int QtListBox::AddItem(const QString& text) {
    const ListRows& rows = m_widget->rows();
    int row = rows.count();
    // Directories mostly hand their entries over in order: try the end before searching.
    if (m_sorted && row > 0 && sortsBefore(text, rows.text(row - 1))) {
        // Binary search for the first entry that sorts after text, case-insensitively.
        int lo = 0;
        int hi = row;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (!sortsBefore(text, rows.text(mid)))
                lo = mid + 1;
            else
                hi = mid;
        }
        row = lo;
    }
    m_widget->rows().insert(row, text);
    widen({text});
    return row;
}

int QtListBox::ListCount() const {
    return m_widget->count();
}

QString QtListBox::List(int index) const {
    return m_widget->text(index);
}

long QtListBox::ItemData(int index) const {
    return m_widget->rows().itemData(index);
}

void QtListBox::SetItemData(int index, long data) {
    m_widget->rows().setItemData(index, data);
}

// The selected entry: an entry that is only current (a list that took the focus) is not
// chosen, and assistive technology selects without moving the current entry.
int QtListBox::ListIndex() const {
    return m_widget->selectedRow();
}

void QtListBox::SetListIndex(int index) {
    m_widget->setCurrentRow(index);
}

}  // namespace ui
