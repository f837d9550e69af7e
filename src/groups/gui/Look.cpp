/*
 * Makes the group windows' value labels by handing 320 to the shared ui::valueLabel.
 */
#include "groups/gui/Look.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include "ui/gui/ValueLabel.h"

namespace groups {

QLabel* valueLabel(const QString& name, QWidget* parent) {
    return ui::valueLabel(name, parent, 320);
}

}  // namespace groups
