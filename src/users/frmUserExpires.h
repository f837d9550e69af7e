#pragma once
// The dialog that chooses when an account expires: a date picker and a count of days kept in
// step. It hands the days back to the Users window, which sets the expiry.
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <optional>

class UserDialogCaller;

class frmUserExpires : public QDialog {
    Q_OBJECT
  public:
    explicit frmUserExpires(UserDialogCaller& owner);

    QDateEdit* DTPicker1;
    QLineEdit* txtDaysTillExpire;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // Esc and the window's close button count as Cancel.
    void reject() override;

    // The days a text stands for: a number of 0 or more, a fraction rounded half to even;
    // nothing for an empty, non-numeric or negative text or one beyond maxDays.
    static std::optional<int32_t> daysFromText(const QString& text, int32_t maxDays);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Load();
    void pickerChanged(const QDate& date);
    void daysChanged(const QString& text);
    void cmdOK_Click();
    void cmdCancel_Click();
    int32_t maxDays() const;

    UserDialogCaller& m_owner;
    bool m_loaded = false;
    // Set while one control is brought in step with the other, so that neither echoes back.
    bool m_syncing = false;
};
