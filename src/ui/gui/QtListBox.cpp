#include "ui/gui/QtListBox.h"

#include <algorithm>

namespace ui {

namespace {

constexpr int kItemDataRole = Qt::UserRole + 1;
// Entries with the most characters are the widest in practice; measuring a few of them
// instead of all keeps a bulk fill from shaping every text.
constexpr qsizetype kMeasuredEntries = 16;

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// QString::compare without regard to case, with a short way through ASCII, which folds to
// lower case: names in a directory are mostly ASCII, and a long list is compared often.
int compareWithoutCase(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) return a.mid(i).compare(b.mid(i), Qt::CaseInsensitive);
        const char16_t lx = asciiLower(x);
        const char16_t ly = asciiLower(y);
        if (lx != ly) return lx < ly ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool sortsBefore(const QString& a, const QString& b) {
    return compareWithoutCase(a, b) < 0;
}

// The text folded as compareWithoutCase folds it, so that keys compare as it does.
QString foldedKey(const QString& text) {
    QString key(text.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) return text.toCaseFolded();
        out[i] = asciiLower(c);
    }
    return key;
}

bool isSorted(const std::vector<ListEntry>& entries) {
    for (size_t i = 1; i < entries.size(); ++i) {
        if (sortsBefore(entries[i].text, entries[i - 1].text)) return false;
    }
    return true;
}

// In the order AddItem gives entries one by one: without regard to case, entries that
// compare equal in the order they came. Case-folded keys order as that comparison does, and
// comparing them is much cheaper than folding characters at every comparison.
void sortEntries(std::vector<ListEntry>& entries) {
    if (isSorted(entries)) return;
    std::vector<std::pair<QString, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) keys.emplace_back(foldedKey(entries[i].text), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ListEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
    entries = std::move(sorted);
}

QStringList longest(const QStringList& texts) {
    if (texts.size() <= kMeasuredEntries) return texts;
    QStringList candidates = texts;
    std::nth_element(candidates.begin(), candidates.begin() + kMeasuredEntries, candidates.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    candidates.resize(kMeasuredEntries);
    return candidates;
}

}  // namespace

QtListBox::QtListBox(QListWidget* widget, bool sorted) : m_widget(widget), m_sorted(sorted) {
    m_widget->setUniformItemSizes(true);
}

void QtListBox::Clear() {
    m_widget->clear();
    m_widest = 0;
}

void QtListBox::AddItems(std::vector<ListEntry> entries) {
    if (entries.empty()) return;
    // Entries that join others go one by one: listings fill lists that start empty.
    if (m_widget->count() > 0) return ListBox::AddItems(std::move(entries));
    if (m_sorted) sortEntries(entries);
    QStringList texts;
    texts.reserve(qsizetype(entries.size()));
    for (const ListEntry& entry : entries) texts.append(entry.text);
    m_widget->addItems(texts);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].data != 0) SetItemData(int(i), entries[i].data);
    }
    widen(longest(texts));
}

void QtListBox::widen(const QStringList& texts) {
    QListWidgetItem* first = m_widget->item(0);
    if (!first) return;
    const QFontMetrics metrics = m_widget->fontMetrics();
    for (const QString& text : texts)
        m_widest = std::max(m_widest, metrics.horizontalAdvance(text));
    first->setSizeHint(QSize());
    const QSize natural = m_widget->sizeHintForIndex(m_widget->model()->index(0, 0));
    const int margins = natural.width() - metrics.horizontalAdvance(first->text());
    first->setSizeHint(QSize(m_widest + margins, natural.height()));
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
    widen({text});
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
