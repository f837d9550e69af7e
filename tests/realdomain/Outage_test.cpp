// The controller goes away while the Users window is open: stopped (the connections stay open
// and nothing answers) or killed (every connection refused). Each action gives an error within
// the time-out, the window stays usable, nothing is half made, and once the controller is back
// the next action works in the same process.
#include <QDir>
#include <QElapsedTimer>

#include "realdomain/RealDomainFixture.h"
#include "ui/gui/ListView.h"
#include "users/frmCreateNewUser.h"
#include "users/frmUsers.h"

namespace realdomain {
namespace {

enum class Outage { Stopped, Killed };

const char* nameOf(Outage o) {
    return o == Outage::Stopped ? "stopped" : "killed";
}

class ControllerOutage : public RealDomainTest {
  protected:
    void TearDown() override {
        // The controller must serve the tests that come after, whatever became of this one.
        if (m_down) end();
        window.reset();
        RealDomainTest::TearDown();
    }

    static QString script(const char* name) {
        return quoted(QDir::cleanPath(QStringLiteral(DIRWARDEN_TEST_DATA "/../../scripts/dc/") +
                                      QString::fromLatin1(name)));
    }
    void begin(Outage o) {
        const QString out =
            shell(QStringLiteral("%1 %2 %3 && echo signalled")
                      .arg(script("signal-dc.sh"),
                           o == Outage::Stopped ? QStringLiteral("STOP") : QStringLiteral("KILL"),
                           quoted(dcDir())));
        ASSERT_TRUE(out.contains(QStringLiteral("signalled"))) << out.toStdString();
        m_down = o;
    }
    // The restarted controller does not keep test-realdomain's lock (descriptor 8) open.
    void end() {
        const Outage o = *m_down;
        m_down.reset();
        const QString out =
            o == Outage::Stopped
                ? shell(QStringLiteral("%1 CONT %2 && echo back")
                            .arg(script("signal-dc.sh"), quoted(dcDir())))
                : shell(QStringLiteral("DC_REUSE=1 %1 %2 >/dev/null 8>&- && echo back")
                            .arg(script("start-dc.sh"), quoted(dcDir())));
        ASSERT_TRUE(out.contains(QStringLiteral("back"))) << out.toStdString();
    }

    // The Users button hands the choice the main window bound while the controller answered;
    // pressing it again during an outage hands that choice again.
    frmUsers& open() {
        if (!m_choice) m_choice = testsupport::handOverFor(kNt, QStringLiteral("DC1"), true);
        window = std::make_unique<frmUsers>();
        window->setHandOver(*m_choice);
        window->show();
        return *window;
    }
    QStringList listed() const { return window->lstUsers->texts(); }
    // Clicks the user in the list; answers the time it took.
    qint64 select(const QString& name) {
        const int row = window->lstUsers->findRow(name);
        EXPECT_GE(row, 0) << name.toStdString();
        QElapsedTimer clock;
        clock.start();
        if (row >= 0) window->lstUsers->setCurrentRow(row);
        return clock.elapsed();
    }
    // Fills the create dialog and presses Add; answers the time it took.
    qint64 create(const QString& name, const std::function<void()>& expectAfterAdd = {}) {
        ui.expectDialog<frmCreateNewUser>([=](frmCreateNewUser& dialog) {
            dialog.txtUserName->setText(name);
            dialog.txtUserFullName->setText(QStringLiteral("Outage Test"));
            dialog.txtUserDesc->setText(QStringLiteral("made in an outage test"));
            dialog.txtPassword[0]->setText(QStringLiteral("Outage-pass-1"));
            dialog.txtPassword[1]->setText(QStringLiteral("Outage-pass-1"));
            if (expectAfterAdd) expectAfterAdd();
            dialog.cmdAdd->click();
        });
        QElapsedTimer clock;
        clock.start();
        window->cmdAddUser->click();
        return clock.elapsed();
    }
    // The most an action may take while the controller is away: the time-out, and a little.
    qint64 limit() const { return settings().timeoutSeconds * 1000 + 2000; }

    std::unique_ptr<frmUsers> window;
    std::optional<core::HandOver> m_choice;
    std::optional<Outage> m_down;
};

const Outage kOutages[] = {Outage::Stopped, Outage::Killed};

TEST_F(ControllerOutage, TheUsersWindowReportsItAndWorksAgainOnceTheControllerIsBack) {
    addUser(QStringLiteral("outage1"), QStringLiteral("Outage-pass-1"));
    for (Outage o : kOutages) {
        SCOPED_TRACE(nameOf(o));
        open();
        ASSERT_TRUE(listed().contains(QStringLiteral("outage1")));
        select(QStringLiteral("Administrator"));
        begin(o);
        {
            // A second window lists while the controller is away: the list comes first, over
            // the connection the first window's listing left open.
            frmUsers second;
            second.setHandOver(testsupport::handOverFor(kNt, QStringLiteral("DC1"), true));
            ui.expectMessageStartingWith(QStringLiteral("Error: "));
            QElapsedTimer clock;
            clock.start();
            second.show();
            EXPECT_LT(clock.elapsed(), limit());
            EXPECT_FALSE(ui.pending());
            EXPECT_TRUE(second.isVisible());
        }
        // Then a click in the window that listed before.
        ui.expectMessageStartingWith(QStringLiteral("Error: "));
        EXPECT_LT(select(QStringLiteral("outage1")), limit());
        EXPECT_FALSE(ui.pending());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(listed().contains(QStringLiteral("outage1")));
        end();

        open();
        EXPECT_TRUE(listed().contains(QStringLiteral("outage1")));
        select(QStringLiteral("outage1"));
        EXPECT_TRUE(window->lblADsPath->text().contains(QStringLiteral("/outage1")))
            << window->lblADsPath->text().toStdString();
        window.reset();
    }
}

TEST_F(ControllerOutage, AUserCreatedMeanwhileIsNotMadeAndIsMadeOnceTheControllerIsBack) {
    for (Outage o : kOutages) {
        SCOPED_TRACE(nameOf(o));
        const QString name = QStringLiteral("outage-%1").arg(QString::fromLatin1(nameOf(o)));
        removeAccount(name);
        open();
        begin(o);
        const qint64 took = create(name, [this] {
            ui.expectMessageStartingWith(QStringLiteral("Error: "));
            ui.expectMessage(QStringLiteral("Failed to add the new user."));
        });
        EXPECT_LT(took, limit());
        EXPECT_FALSE(ui.pending());
        EXPECT_TRUE(window->isVisible());
        end();
        EXPECT_EQ(ldapsearch(QStringLiteral("(sAMAccountName=%1)").arg(name), QStringLiteral("dn"))
                      .trimmed(),
                  QString());

        create(name);
        EXPECT_FALSE(ui.pending());
        EXPECT_TRUE(listed().contains(name));
        const QString made = ldapsearch(QStringLiteral("(sAMAccountName=%1)").arg(name),
                                        QStringLiteral("displayName description"));
        EXPECT_TRUE(made.contains(QStringLiteral("displayName: Outage Test")))
            << made.toStdString();
        EXPECT_TRUE(made.contains(QStringLiteral("description: made in an outage test")));
        window.reset();
        removeAccount(name);
    }
}

}  // namespace
}  // namespace realdomain
