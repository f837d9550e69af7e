/*
 * Drives the dialog that asks for a new group and checks what it hands back to its caller. Opened
 * connects a dialog to a recording Answer, sets the domain and the domain flag and shows it; the
 * tests then type and click as a user would. OK hands back the name, the description, the kind and
 * a cancel flag of false. Cancelling hands back true and empty texts but leaves the kind alone,
 * and a refused blank name hands back nothing at all.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "Clicks.h"
#include "groups/AddGroupCaller.h"
#include "groups/frmAddGroup.h"
#include "support/ScriptedUi.h"

using namespace groupstest;

namespace {

// Records what the dialog hands back; nullopt for a setter that was never called.
struct Answer : AddGroupCaller {
    void setCancelAdd(bool v) override { cancel = v; }
    void setGroupName(const QString& v) override { name = v; }
    void setGroupDesc(const QString& v) override { desc = v; }
    void setIsLocal(bool v) override { local = v; }
    std::optional<bool> cancel;
    std::optional<QString> name;
    std::optional<QString> desc;
    std::optional<bool> local;
};

struct Opened {
    // The caller, the flag and the domain are set before show(), so the dialog already has them
    // when it appears.
    Opened(const QString& domain, bool useDomain) {
        dialog.setCallingForm(&answer);
        dialog.setUseDomain(useDomain);
        dialog.setDomainName(domain);
        dialog.show();
    }
    // Declared before the dialog, which is given a pointer to it. Members are destroyed in reverse
    // order, so the answer outlives the dialog.
    Answer answer;
    frmAddGroup dialog;
};

}  // namespace

TEST(frmAddGroup, LocalGroupBoxFollowsProviderAndDomainFlag) {
    struct Case {
        QString domain;
        bool useDomain;
        bool visible;
        bool enabled;
    };
    // The provider decides whether the box is visible and the domain flag whether it is enabled:
    // WinNT without the flag gives a visible but disabled box. The last case spells the provider
    // in lower case, so the check must ignore case.
    const Case cases[] = {
        {QStringLiteral("WinNT://SALES"), true, true, true},
        {QStringLiteral("WinNT://SALES"), false, true, false},
        {QStringLiteral("LDAP://DC=corp,DC=example"), true, false, false},
        {QStringLiteral("ldap://DC=corp,DC=example"), false, false, false},
    };
    for (const Case& c : cases) {
        Opened open(c.domain, c.useDomain);
        EXPECT_EQ(open.dialog.chkLocalGroup->isVisible(), c.visible) << c.domain.toStdString();
        EXPECT_EQ(open.dialog.chkLocalGroup->isEnabled(), c.enabled) << c.domain.toStdString();
        EXPECT_FALSE(open.dialog.chkLocalGroup->isChecked());
        // A disabled box cannot be ticked by a click.
        click(open.dialog.chkLocalGroup);
        // Only the first case is both visible and enabled, so it is the only one in which the
        // click leaves a tick.
        EXPECT_EQ(open.dialog.chkLocalGroup->isChecked(), c.visible && c.enabled);
    }
}

TEST(frmAddGroup, OkHandsBackTheNameAsTypedWithBlanks) {
    Opened open(QStringLiteral("WinNT://SALES"), true);
    // Two leading blanks and a trailing one must come back untouched: the dialog tests for blanks
    // but does not trim the name.
    open.dialog.txtName->setText(QStringLiteral("  Night Shift "));
    open.dialog.txtDesc->setText(QStringLiteral("after ten"));
    click(open.dialog.chkLocalGroup);
    click(open.dialog.cmdOK);
    EXPECT_FALSE(open.dialog.isVisible());
    // An optional without a value never equals false, so this also proves that the setter was
    // called.
    EXPECT_EQ(open.answer.cancel, false);
    EXPECT_EQ(open.answer.name, QStringLiteral("  Night Shift "));
    EXPECT_EQ(open.answer.desc, QStringLiteral("after ten"));
    EXPECT_EQ(open.answer.local, true);
}

TEST(frmAddGroup, BlankNameIsRefusedAndTheDialogStaysOpen) {
    testsupport::ScriptedUi ui;
    Opened open(QStringLiteral("WinNT://SALES"), true);
    open.dialog.txtName->setText(QStringLiteral("   "));
    // Registered before the click, because the message comes up while the click is being handled.
    ui.expectMessage(QStringLiteral("You cannot assign a blank group name!"));
    click(open.dialog.cmdOK);
    EXPECT_TRUE(open.dialog.isVisible());
    // Neither setter may run on a refusal, or the caller could take it for an answer while the
    // dialog is still open.
    EXPECT_FALSE(open.answer.cancel.has_value());
    EXPECT_FALSE(open.answer.name.has_value());
}

// A tab counts as a name. A check built on QString::trimmed() would strip the tab as well and
// refuse it.
TEST(frmAddGroup, OnlyBlanksMakeANameBlank) {
    testsupport::ScriptedUi ui;
    Opened open(QStringLiteral("WinNT://SALES"), true);
    open.dialog.txtName->setText(QStringLiteral("\t"));
    click(open.dialog.cmdOK);
    EXPECT_FALSE(open.dialog.isVisible());
    EXPECT_EQ(open.answer.name, QStringLiteral("\t"));
}

TEST(frmAddGroup, CancelEscapeAndTheFrameAllHandBackCancelButNotTheKind) {
    enum class Way { Button, Escape, Frame };
    for (const Way way : {Way::Button, Way::Escape, Way::Frame}) {
        Opened open(QStringLiteral("WinNT://SALES"), true);
        open.dialog.txtName->setText(QStringLiteral("typed"));
        open.dialog.txtDesc->setText(QStringLiteral("typed too"));
        if (way == Way::Button) click(open.dialog.cmdCancel);
        // The key goes to a text field and not to the dialog itself, so Escape has to work from
        // wherever the focus is.
        if (way == Way::Escape) QTest::keyClick(open.dialog.txtDesc, Qt::Key_Escape);
        if (way == Way::Frame) open.dialog.close();
        EXPECT_FALSE(open.dialog.isVisible());
        EXPECT_EQ(open.answer.cancel, true);
        // The setters must have run with empty texts, since an optional without a value would not
        // equal QString(). What was typed must not reach the caller.
        EXPECT_EQ(open.answer.name, QString());
        EXPECT_EQ(open.answer.desc, QString());
        EXPECT_FALSE(open.answer.local.has_value());
    }
}

TEST(frmAddGroup, LdapAnswerIsNeverLocal) {
    Opened open(QStringLiteral("LDAP://DC=corp,DC=example"), true);
    open.dialog.txtName->setText(QStringLiteral("Editors"));
    // Return in the name field presses the default button, which is OK. The box is hidden for
    // LDAP, yet the kind is still handed back, as false.
    QTest::keyClick(open.dialog.txtName, Qt::Key_Return);
    EXPECT_EQ(open.answer.cancel, false);
    EXPECT_EQ(open.answer.name, QStringLiteral("Editors"));
    EXPECT_EQ(open.answer.local, false);
}

TEST(frmAddGroup, CaptionsAndNames) {
    frmAddGroup dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Group"));
    EXPECT_EQ(dialog.chkLocalGroup->text(), QStringLiteral("Create Local Group?"));
    EXPECT_TRUE(dialog.cmdOK->isDefault());
    for (const char* name : {"lblCaption(0)", "txtName", "lblCaption(1)", "txtDesc",
                             "chkLocalGroup", "cmdOK", "cmdCancel"}) {
        auto* control = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        // ASSERT ends the test at a missing control, before the next line would use the null
        // pointer.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->accessibleDescription(), QString::fromLatin1(name));
    }
}
