#pragma once
// A read-only value label whose text may break between any two characters, so that a long
// run without blanks (a user's 168 logon-hour digits) goes on to a further line instead of
// being cut off at the window's edge.
#include <QLabel>

class WrapAnywhereLabel : public QLabel {
  public:
    explicit WrapAnywhereLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};
