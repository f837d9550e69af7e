// The real-domain configuration file and the password file of a simple bind: what a good
// file gives, and the one line a faulty one gives.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <future>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "platform/adsi/ldap/PasswordFile.h"
#include "platform/adsi/realdomain/DomainConfig.h"

namespace {

using platform::realdomain::Authentication;
using platform::realdomain::ConfigError;
using platform::realdomain::DomainSettings;
using platform::realdomain::parseDomainConfig;
using platform::realdomain::Transport;

TEST(DomainConfig, ReadsEachDomainWithItsDefaults) {
    const auto domains = parseDomainConfig(QStringLiteral(R"(# two domains
[corp]
dns-name = Corp.Example
ca-file = /etc/ssl/corp-ca.pem

[LAB]
dns-name = lab.example.org
controller = dc2.lab.example.org
uri = ldap://dc2.lab.example.org
authentication = password-file
user = admin@lab.example.org
password-file = /root/lab.pw
timeout = 3

[SEALED]
dns-name = sealed.example
transport = plain
)"),
                                           QStringLiteral("domains.conf"));
    // ASSERT rather than EXPECT, because the lines below index up to domains[2] and would run past
    // the end of a shorter list.
    ASSERT_EQ(domains.size(), 3u);
    const DomainSettings& corp = domains[0];
    EXPECT_EQ(corp.netbiosName, QStringLiteral("CORP"));
    EXPECT_EQ(corp.baseDn, QStringLiteral("DC=corp,DC=example"));
    EXPECT_EQ(corp.uri, QStringLiteral("ldaps://corp.example"));
    EXPECT_EQ(corp.transport, Transport::Ldaps);
    EXPECT_EQ(corp.auth, Authentication::Kerberos);
    EXPECT_EQ(corp.caFile, QStringLiteral("/etc/ssl/corp-ca.pem"));
    const DomainSettings& lab = domains[1];
    EXPECT_EQ(lab.baseDn, QStringLiteral("DC=lab,DC=example,DC=org"));
    // A plain ldap:// address still gets TLS, through StartTLS.
    EXPECT_EQ(lab.transport, Transport::StartTls);
    // LAB's written values must win over the defaults that CORP shows, where the sign-in is
    // Kerberos.
    EXPECT_EQ(lab.auth, Authentication::PasswordFile);
    EXPECT_EQ(lab.timeoutSeconds, 3);
    // Plain LDAP is for a Kerberos sign-in, which seals the connection.
    EXPECT_EQ(domains[2].transport, Transport::Plain);
    EXPECT_EQ(domains[2].uri, QStringLiteral("ldap://sealed.example"));
}

TEST(DomainConfig, AFaultyFileGivesOneLineNamingFileLineAndFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[CORP]\ndns-name = corp.example\npassword = secret\n",
         "f.conf, line 3: passwords never go into this file"},
        {"dns-name = corp.example\n", "f.conf, line 1: a setting before the first [DOMAIN]"},
        {"[CORP]\ndns-name = corp.example\ncolour = blue\n",
         "f.conf, line 3: unknown setting \"colour\""},
        {"[CORP]\ncontroller = dc1\n", "f.conf, line 1: domain CORP has no \"dns-name\""},
        {"[CORP]\ndns-name = corp.example\ntransport = telnet\n",
         "f.conf, line 3: the transport is ldaps, starttls or plain"},
        {"[A DOMAIN]\n", "f.conf, line 1: a section names a NetBIOS domain name"},
        {"[CORP]\ndns-name = corp.example\nauthentication = password-file\n",
         "f.conf, line 1: domain CORP signs in with a password file but lacks"},
        {"[CORP]\ndns-name = corp.example\n[corp]\ndns-name = corp.example\n",
         "f.conf, line 3: domain CORP is named twice"},
        {"[CORP]\ndns-name = x)(cn=*\n", "f.conf, line 2: \"x)(cn=*\" is no DNS domain name"},
        {"[CORP]\ndns-name = corp.example\ncontroller = dc1, ,dc2\n",
         "f.conf, line 3: \"\" is no controller name"},
        {"[CORP]\ndns-name = corp.example\ncontroller = dc1 dc2\n",
         "f.conf, line 3: \"dc1 dc2\" is no controller name"},
        {"[CORP]\ndns-name = corp.example\ndns-server = ns.corp.example\n",
         "f.conf, line 3: the dns-server is an address"},
        {"[CORP]\ndns-name = corp.example\nsite = Main Office\n",
         "f.conf, line 3: a site name is letters"},
        // A simple bind on plain LDAP would show the password on the wire.
        {"[LAB]\ndns-name = lab.example\ntransport = plain\nauthentication = password-file\n"
         "user = admin@lab.example\npassword-file = /root/lab.pw\n",
         "f.conf, line 3: domain LAB would send its password unencrypted over plain LDAP; write "
         "\"transport = starttls\" or \"transport = ldaps\", or sign in with \"authentication "
         "= kerberos\""},
    };
    for (const Case& c : cases) {
        // Each row is parsed in its own try block, so one text that is wrongly accepted adds a
        // failure and the remaining rows still run.
        try {
            parseDomainConfig(QString::fromUtf8(c.text), QStringLiteral("f.conf"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ConfigError& e) {
            // Only the beginning is compared, which lets the table leave out a message's tail,
            // such as the list of settings that follows "lacks". The whole message is streamed on
            // a mismatch.
            EXPECT_TRUE(e.message.startsWith(QString::fromUtf8(c.message)))
                << e.message.toStdString();
            // The prefix check above says nothing about the tail, so the one-line rule needs this
            // check of its own.
            EXPECT_FALSE(e.message.contains(u'\n'));
        }
    }
}

TEST(DomainConfig, WhatTheFileHoldsIsEchoedWithItsControlCharactersVisible) {
    // The text is a QByteArray with an explicit length because the first row holds a NUL, at which
    // a const char* would end. Its 46 bytes are 7 for the header line, 24 for the dns-name line
    // and 15 for the faulty line. Whoever edits that row has to count again.
    const struct {
        QByteArray text;
        const char* message;
    } cases[] = {
        {QByteArray::fromRawData("[CORP]\ndns-name = corp.example\ncol\0our = blue\n", 46),
         "f.conf, line 3: unknown setting \"col\\x00our\""},
        {"[CORP]\ndns-name = x\x1b[2Jy.example\n",
         "f.conf, line 2: \"x\\x1b[2Jy.example\" is no DNS domain name"},
        {"[CORP]\ndns-name = a.b\rc.d\n", "f.conf, line 2: \"a.b\\x0dc.d\" is no DNS domain name"},
    };
    for (const auto& c : cases) {
        try {
            // The NUL must survive this conversion, or the parser would never see the character
            // that the first row expects back as \x00.
            parseDomainConfig(QString::fromUtf8(c.text), QStringLiteral("f.conf"));
            ADD_FAILURE() << "accepted: " << c.text.toStdString();
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.message, QString::fromUtf8(c.message));
        }
    }
}

// The limit is tested from both sides: 31 bytes too many are refused, and a file of exactly
// kConfigLimit bytes is read.
TEST(DomainConfig, AFileLargerThanAConfigurationIsRefusedNamingTheLimit) {
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.conf"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These 31 bytes are a complete section, so the file would be good but for its size. The '#'
    // characters after it form one long remark.
    f.write("[CORP]\ndns-name = corp.example\n");
    f.write(QByteArray(platform::realdomain::kConfigLimit, '#'));
    // Closing writes out what QFile still buffers. Without it the reader could find a shorter
    // file, within the limit.
    f.close();
    // A device without an end is refused the same way, after the limit and no more.
    for (const QString& path : {big, QStringLiteral("/dev/zero")}) {
        // /dev/zero reports no useful size, so a check of the file's size alone would not stop it.
        // The reader has to count the bytes it takes in, and this loop would not end if it read on
        // to the end of the file.
        try {
            platform::realdomain::readDomainConfig(path);
            ADD_FAILURE() << "accepted: " << path.toStdString();
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.message,
                      path + QStringLiteral(": larger than the 64 KiB a configuration file may "
                                            "have"));
        }
    }
    // Cutting the file to the limit keeps the section at its start and shortens only the remark,
    // so one domain is expected and the limit itself is shown to be allowed.
    f.resize(platform::realdomain::kConfigLimit);
    EXPECT_EQ(platform::realdomain::readDomainConfig(big).size(), 1u);
}

// A missing file gives an empty list and no ConfigError, so a caller cannot tell it from a file
// without sections.
TEST(DomainConfig, AMissingFileNamesNoDomains) {
    QTemporaryDir dir;
    EXPECT_TRUE(
        platform::realdomain::readDomainConfig(dir.filePath(QStringLiteral("none.conf"))).empty());
}

// Only the first line counts, without its line end: "S3cret!\nignored\n" gives the seven bytes
// S3cret!.
TEST(PasswordFile, ReadsTheFirstLineOfAnOwnerOnlyFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pw"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("S3cret!\nignored\n");
    f.close();
    // Set explicitly because a new file gets its mode from the umask. With a umask of 022 it would
    // be 0644, readable by others, and the first read would be refused.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(platform::ldap::readPasswordFile(path), QByteArray("S3cret!"));

    // The same file with one more bit, read for others, so the permission alone explains the
    // refusal.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    try {
        platform::ldap::readPasswordFile(path);
        ADD_FAILURE() << "a file others can read was used";
    } catch (const directory::DirError& e) {
        // The refusal carries an error number for the program and the remedy for the reader, and
        // it must not quote the password it protects.
        EXPECT_EQ(e.number(), directory::err::E_ACCESSDENIED);
        EXPECT_TRUE(e.description().contains(QStringLiteral("chmod 600")));
        EXPECT_FALSE(e.description().contains(QStringLiteral("S3cret")));
    }
}

// The folders above the file are checked too: one that someone else may change could have
// the file swapped, and a link on the way could lead anywhere. Each refusal comes at once.
TEST(PasswordFile, RefusesAFileThatCouldBeSwappedOrHoldTheProgram) {
    QTemporaryDir dir;  // below the temporary folder, which is sticky: that is sound
    // Creates the folder with its parents and then sets the mode with chmod, since the umask would
    // strip bits such as the write bits of 0777 at creation. Only the last folder of the path gets
    // the mode.
    auto folder = [&](const char* name, mode_t mode) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    // The password file itself is owner-only in every folder, so a refusal below can only come
    // from the way to it. It returns the file's full path.
    auto passwordIn = [](const QString& folder) {
        QFile f(folder + QStringLiteral("/pw"));
        f.open(QIODevice::WriteOnly);
        f.write("S3cret!\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return f.fileName();
    };
    const QString good = passwordIn(folder("good", 0700));
    EXPECT_EQ(platform::ldap::readPasswordFile(good), QByteArray("S3cret!"));
    // Everyone may write to this folder, yet the sticky bit keeps users from renaming or removing
    // files they do not own, so the password file cannot be swapped and is accepted.
    const QString sticky = passwordIn(folder("sticky", 01777));
    EXPECT_EQ(platform::ldap::readPasswordFile(sticky), QByteArray("S3cret!"));

    // The inner folder is made first, with mode 0700, and its parent is opened to 0777 by the next
    // line. The inner folder is therefore fine by itself, and only a check that climbs further up
    // finds the fault.
    const QString below = passwordIn(folder("open/inner", 0700));
    const QString open = passwordIn(folder("open", 0777));
    const QString group = passwordIn(folder("group", 0770));
    // The link leads to the folder that was accepted above, so link/pw is the same good file and
    // the link is the sole reason to refuse it.
    QFile::link(dir.filePath(QStringLiteral("good")), dir.filePath(QStringLiteral("link")));
    // The pipe lies in the good folder with owner-only permissions, which leaves its kind as the
    // only fault.
    const QString fifo = dir.filePath(QStringLiteral("good/fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* what;
        QString path;
        QString why;
    };
    // The expected reason for the inner folder names its parent. The comma directly after "open"
    // matters: a message that blamed open/inner would not contain this text.
    std::vector<Case> cases = {
        {"a named pipe", fifo, QStringLiteral("is not a plain file")},
        {"a folder others may change", open, QStringLiteral("which others may change")},
        {"a folder its group may change", group, QStringLiteral("which others may change")},
        {"a folder below such a folder", below,
         dir.filePath(QStringLiteral("open")) + QStringLiteral(", which others may change")},
        {"a symbolic link on the way", dir.filePath(QStringLiteral("link/pw")),
         QStringLiteral("is reached through the symbolic link ") +
             dir.filePath(QStringLiteral("link"))},
    };
    // Giving a folder away needs root, so other users run without this case. The folder has mode
    // 0755 and the file stays root's, which leaves the folder's owner as the only fault.
    if (::geteuid() == 0) {
        const QString theirs = folder("theirs", 0755);
        const QString path = passwordIn(theirs);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        cases.push_back(
            {"a folder of another user", path, QStringLiteral("which belongs to another user")});
    }
    for (const Case& c : cases) {
        // Opening a pipe for reading can block until a writer comes, so the read runs on its own
        // thread. launch::async is needed: a deferred call would never report ready to wait_for.
        // Capturing c by reference is sound because get() ends the thread's work within the same
        // round of the loop.
        auto reading = std::async(std::launch::async, [&c]() -> QString {
            try {
                platform::ldap::readPasswordFile(c.path);
                return QStringLiteral("accepted");
            } catch (const directory::DirError& e) {
                // "accepted" and "number" contain none of the expected reasons, so both outcomes
                // fail the check below and show up in its output.
                if (e.number() != directory::err::E_ACCESSDENIED) return QStringLiteral("number");
                return e.description();
            }
        });
        // After five seconds the case has failed, but get() would still wait for the reader.
        // Opening the pipe for writing completes the blocked open on the other side, so the test
        // can go on and end.
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": still waiting";
            ::close(::open(QFile::encodeName(c.path).constData(), O_WRONLY));  // lets it go
        }
        const QString description = reading.get();
        EXPECT_TRUE(description.contains(c.why)) << c.what << ": " << description.toStdString();
        EXPECT_FALSE(description.contains(QStringLiteral("S3cret"))) << c.what;
    }
}

}  // namespace
