#include "browse/frmSelectWMI.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "browse/frmDirwarden.h"
#include "ui/Services.h"
#include "ui/gui/Named.h"

using ui::named;

frmSelectWMI::frmSelectWMI(frmDirwarden& owner) : QDialog(&owner), m_owner(owner) {
    named(this, QStringLiteral("frmSelectWMI"));
    // A tool window with no caption and no close box: the only way out is the answer.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint);
    setWindowTitle(QString());
    optWmiSelect[0] = named(new QRadioButton(QStringLiteral("Use &WMI format"), this),
                            QStringLiteral("optWmiSelect(0)"));
    optWmiSelect[1] = named(new QRadioButton(QStringLiteral("Use &ADSI format"), this),
                            QStringLiteral("optWmiSelect(1)"));
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    optWmiSelect[0]->setChecked(true);
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(90);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(optWmiSelect[0]);
    layout->addWidget(optWmiSelect[1]);
    layout->addSpacing(10);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, ui::guarded(this, &frmSelectWMI::cmdOK_Click));
}

void frmSelectWMI::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centring waits for the show event, when the layout has fixed the size; the whole frame
        // is measured, not just the client area.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void frmSelectWMI::keyPressEvent(QKeyEvent* event) {
    // There is no cancel button: Esc does not dismiss the question.
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

void frmSelectWMI::cmdOK_Click() {
    // The owner gets the answer before accept() ends the dialog, so it is in place when a modal
    // call returns.
    m_owner.SelectWMI(optWmiSelect[0]->isChecked() ? WmiFormat : AdsiFormat);
    accept();
}
