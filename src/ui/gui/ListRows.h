#pragma once
// The entries of a list view: their texts in one compact list and their item data beside them,
// in the order the list shows them. A list of a million names costs little more than the
// names; the view asks for the text of the rows it paints, and for the size of the first
// alone, which every row shares.
#include <QAbstractListModel>
#include <QSize>
#include <vector>

#include "ui/TextList.h"

namespace ui {

class ListRows final : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Keyboard search and exact finds compare the texts in place instead of asking for each.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    int count() const { return int(m_texts.size()); }
    QStringView text(int row) const { return m_texts[row]; }
    long itemData(int row) const;
    void setItemData(int row, long data);

    void clear();
    void insert(int row, QStringView text);
    // Takes over the texts and item data of a list that starts empty, in the order given.
    void take(TextList texts, std::vector<long> data);

    // The size every row shares; an invalid size answers none, so that the view measures the
    // first row as it would by itself.
    QSize uniformSize() const { return m_uniform; }
    void setUniformSize(QSize size);

  private:
    TextList m_texts;
    std::vector<long> m_data;  // empty while no entry has item data
    QSize m_uniform;
};

}  // namespace ui
