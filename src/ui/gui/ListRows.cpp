/*
 * Answers a list view's questions from a text list and a vector of item data that share row
 * numbers, and tells the view of each change. The data vector is either empty, which reads as 0
 * for each row, or exactly as long as the texts; every change here keeps it so. Row changes happen
 * between the matching begin and end calls, which lets attached views and selections follow.
 */
#include "ui/gui/ListRows.h"

namespace ui {

int ListRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ListRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::AccessibleTextRole:
            return text(index.row()).toString();
        case Qt::SizeHintRole:
            return index.row() == 0 && m_uniform.isValid() ? QVariant(m_uniform) : QVariant();
        default:
            return {};
    }
}

QModelIndexList ListRows::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                Qt::MatchFlags flags) const {
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    const bool plain =
        how == Qt::MatchStartsWith || how == Qt::MatchExactly || how == Qt::MatchFixedString;
    // Other roles, patterns, recursion and values that are not strings go to the base class, which
    // fetches each row through data().
    if (role != Qt::DisplayRole || !plain || flags & Qt::MatchRecursive ||
        value.typeId() != QMetaType::QString)
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString wanted = value.toString();
    const Qt::CaseSensitivity cs =
        flags & Qt::MatchCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // MatchExactly compares as the base class does (as variants, so with case); the others
    // as strings, with or without case.
    const auto matches = [&](QStringView t) {
        if (how == Qt::MatchExactly) return t == wanted;
        if (how == Qt::MatchStartsWith) return t.startsWith(wanted, cs);
        return t.compare(wanted, cs) == 0;
    };
    QModelIndexList found;
    const int n = count();
    const int from = start.isValid() ? start.row() : 0;
    // With wrapping, a second pass covers the rows before the start: from row 3 of 5 the order is
    // 3, 4, 0, 1, 2.
    const int passes = flags & Qt::MatchWrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const int begin = pass == 0 ? from : 0;
        const int end = pass == 0 ? n : from;
        for (int row = begin; row < end; ++row) {
            if (!matches(text(row))) continue;
            found.append(index(row));
            if (hits != -1 && found.size() >= hits) return found;
        }
    }
    return found;
}

long ListRows::itemData(int row) const {
    // A negative row becomes a huge size_t and so fails the same test as a row past the end.
    return size_t(row) < m_data.size() ? m_data[size_t(row)] : 0;
}

void ListRows::setItemData(int row, long data) {
    if (row < 0 || row >= count()) return;
    // Zero is what an empty vector already reads as, so nothing is allocated for it.
    if (m_data.empty() && data == 0) return;
    m_data.resize(size_t(count()), 0);
    m_data[size_t(row)] = data;
}

void ListRows::clear() {
    beginResetModel();
    m_texts.clear();
    m_data.clear();
    m_uniform = QSize();
    endResetModel();
}

void ListRows::insert(int row, QStringView text) {
    beginInsertRows(QModelIndex(), row, row);
    m_texts.insert(row, text);
    // Data {7, 9} with a row inserted at 1 becomes {7, 0, 9}; without this the 9 would belong to
    // the new entry.
    if (!m_data.empty()) m_data.insert(m_data.begin() + row, 0);
    endInsertRows();
}

void ListRows::take(TextList texts, std::vector<long> data) {
    if (texts.isEmpty()) return;
    beginInsertRows(QModelIndex(), 0, int(texts.size()) - 1);
    m_texts = std::move(texts);
    m_data = std::move(data);
    // Data shorter than the texts is filled up with zeros.
    if (!m_data.empty()) m_data.resize(size_t(m_texts.size()), 0);
    endInsertRows();
}

void ListRows::setUniformSize(QSize size) {
    if (size == m_uniform) return;
    m_uniform = size;
    if (count() > 0) emit dataChanged(index(0), index(0), {Qt::SizeHintRole});
}

}  // namespace ui
