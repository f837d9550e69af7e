#include "shares/gui/Look.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/gui/Named.h"
#include "ui/gui/ValueLabel.h"

namespace shares {

QLabel* valueLabel(const QString& name, QWidget* parent) {
    return ui::valueLabel(name, parent, 300);
}

}  // namespace shares
