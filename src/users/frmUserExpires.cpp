#include "users/frmUserExpires.h"

#include <QGridLayout>
#include <QLocale>
#include <cmath>

#include "directory/DateZone.h"
#include "ui/Services.h"
#include "ui/gui/FixedFrame.h"
#include "users/UserDialogCaller.h"
#include "users/gui/Look.h"

using ui::named;
using users::caption;

namespace {

// Rounds to the nearest whole number and sends an exact half to the even neighbour: 2.5 has the
// even lower value 2 and stays there, while 3.5 has the odd lower value 3 and becomes 4.
double roundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return lower + 1.0;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Tries the user's locale first, so that a decimal comma works where it is customary, and then the
// C locale with its decimal point.
std::optional<double> numberFromText(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok) value = QLocale::c().toDouble(trimmed, &ok);
    // QLocale can read texts such as "inf" and "nan" as numbers, and neither can become a count of
    // days.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

frmUserExpires::frmUserExpires(UserDialogCaller& owner)
    : QDialog(owner.dialogOwner()), m_owner(owner) {
    named(this, QStringLiteral("frmUserExpires"));
    setWindowTitle(QStringLiteral("Set User Expiration Date"));
    auto* grid = new QGridLayout(this);
    DTPicker1 = named(new QDateEdit(this), QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    // The system's short date, with the whole year so that a typed year cannot fall a century
    // back.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    DTPicker1->setDisplayFormat(format);
    DTPicker1->setAccessibleName(QStringLiteral("Expiration Date"));
    txtDaysTillExpire = named(new QLineEdit(this), QStringLiteral("txtDaysTillExpire"));
    grid->addWidget(DTPicker1, 0, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Days Till Expiration:"), txtDaysTillExpire, this), 1,
                    0);
    grid->addWidget(txtDaysTillExpire, 1, 1);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    users::addButtonRow(grid, cmdOK, cmdCancel);
    ui::applyFixedFrame(this);

    connect(DTPicker1, &QDateEdit::dateChanged, this,
            ui::guarded(this, &frmUserExpires::pickerChanged));
    connect(txtDaysTillExpire, &QLineEdit::textChanged, this,
            ui::guarded(this, &frmUserExpires::daysChanged));
    connect(cmdOK, &QPushButton::clicked, this, ui::guarded(this, &frmUserExpires::cmdOK_Click));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmUserExpires::showEvent(QShowEvent* event) {
    if (!m_loaded) Load();
    QDialog::showEvent(event);
}

void frmUserExpires::Load() {
    m_loaded = true;
    DTPicker1->setMinimumDate(directory::todayInDateZone());
    txtDaysTillExpire->setText(QStringLiteral("0"));
    daysChanged(txtDaysTillExpire->text());
}

int32_t frmUserExpires::maxDays() const {
    return static_cast<int32_t>(directory::todayInDateZone().daysTo(DTPicker1->maximumDate()));
}

// The sign is tested before rounding, so -0.4 is refused and does not turn into 0. The limit is
// tested after it: with maxDays 10, 10.5 rounds to 10 and passes, while 10.6 becomes 11 and is
// refused.
std::optional<int32_t> frmUserExpires::daysFromText(const QString& text, int32_t maxDays) {
    const std::optional<double> number = numberFromText(text);
    if (!number || *number < 0.0) return std::nullopt;
    const double days = roundHalfToEven(*number);
    if (days > maxDays) return std::nullopt;
    return static_cast<int32_t>(days);
}

void frmUserExpires::pickerChanged(const QDate& date) {
    if (m_syncing) return;
    m_syncing = true;
    txtDaysTillExpire->setText(QString::number(directory::todayInDateZone().daysTo(date)));
    m_syncing = false;
}

void frmUserExpires::daysChanged(const QString& text) {
    if (m_syncing) return;
    // A text that is no count of days leaves the picker where it is; OK refuses it. A fraction
    // moves the picker by the whole days that OK will hand back, so both show the same date.
    const std::optional<int32_t> days = daysFromText(text, maxDays());
    if (!days) return;
    m_syncing = true;
    DTPicker1->setDate(directory::todayInDateZone().addDays(*days));
    m_syncing = false;
}

void frmUserExpires::cmdOK_Click() {
    // Reads the text and not the picker, because an invalid text leaves the picker on an earlier
    // date that the user may not mean.
    const std::optional<int32_t> days = daysFromText(txtDaysTillExpire->text(), maxDays());
    if (!days) {
        ui::msgBox(QStringLiteral("The days till expiration must be a number from 0 to %1.")
                       .arg(maxDays()));
        txtDaysTillExpire->setFocus();
        txtDaysTillExpire->selectAll();
        return;
    }
    m_owner.setIsChangeUserOK(true);
    m_owner.setDaysToExpire(*days);
    accept();
}

void frmUserExpires::cmdCancel_Click() {
    m_owner.setIsChangeUserOK(false);
    // Calling this class's own reject here would lead straight back to this method.
    QDialog::reject();
}

void frmUserExpires::reject() {
    cmdCancel_Click();
}
