/*
 * Answers questions about the machine from a plain struct that the test owns and may change at any
 * time. InstalledFake makes a FakeSystem the current system services, and that object and the
 * components it creates all refer to the same FakeMachine, so a change to the struct shows in the
 * next call. The calls also write counters back into it, which lets a test check what was asked
 * and whether buffers and components were released. The struct must therefore outlive everything
 * that refers to it.
 */
#pragma once
// A scripted machine for start-up tests: the version record, the computer's name, the
// domain-controller answer and the two components are whatever the test sets. Installed for
// the lifetime of the object.
#include <QString>
#include <cstring>
#include <memory>
#include <optional>

#include "directory/DirError.h"
#include "directory/ErrorCodes.h"
#include "directory/SystemServices.h"

namespace coretest {

// As it stands, the version and name requests fail, the controller request succeeds with an empty
// answer, and both components are installed, with version 2.5.
struct FakeMachine {
    std::optional<directory::OsVersionRecord> version;  // nullopt: the request fails
    std::optional<QByteArray> computerName;             // nullopt: the request fails
    uint32_t dcStatus = 0;
    QString dcAnswer;
    bool versionComponentInstalled = true;
    std::optional<int32_t> major = 2;  // nullopt: the member fails
    std::optional<int32_t> minor = 5;
    bool errorTextInstalled = true;

    // What the fake saw.
    QString dcDomainAsked;
    int dcRequests = 0;
    // Goes up with each name handed out and down with each one freed, so 0 at the end means that
    // the caller gave every buffer back.
    int buffersOutstanding = 0;
    int errorTextsCreated = 0;
    // Falls again when a component is destroyed, unlike the count of those created, so the two
    // together show both reuse and release.
    int errorTextsAlive = 0;
    int versionComponentsCreated = 0;
};

class FakeSystem : public directory::SystemServices {
  public:
    explicit FakeSystem(FakeMachine& machine) : m(machine) {}

    bool requestVersion(directory::OsVersionRecord& record) override {
        if (!m.version) return false;
        // The size belongs to the caller, who sets it before the call. It is saved over the
        // assignment, which would otherwise replace it with the one from the script.
        const uint32_t size = record.recordSize;
        record = *m.version;
        record.recordSize = size;
        return true;
    }
    // The buffer must have room for the name and its closing zero. The length handed back leaves
    // the zero out, so a name of three characters gives 3.
    bool computerName(char* buffer, uint32_t& length) override {
        if (!m.computerName) return false;
        std::memcpy(buffer, m.computerName->constData(),
                    static_cast<size_t>(m.computerName->size()));
        buffer[m.computerName->size()] = '\0';
        length = static_cast<uint32_t>(m.computerName->size());
        return true;
    }
    uint32_t domainControllerName(const char16_t*, const char16_t* domain,
                                  char16_t** name) override {
        // Counted before the status is looked at, so requests that fail are counted too.
        ++m.dcRequests;
        m.dcDomainAsked = QString::fromUtf16(domain);
        *name = nullptr;
        if (m.dcStatus != 0) return m.dcStatus;
        // One more unit than the text, all set to zero, so the copy ends in a zero: DC1 takes four
        // units, of which six bytes are copied. The caller owns the buffer and must return it
        // through freeBuffer.
        auto* buffer = new char16_t[static_cast<size_t>(m.dcAnswer.size()) + 1]();
        std::memcpy(buffer, m.dcAnswer.utf16(), static_cast<size_t>(m.dcAnswer.size()) * 2);
        ++m.buffersOutstanding;
        *name = buffer;
        return 0;
    }
    void freeBuffer(char16_t* buffer) override {
        --m.buffersOutstanding;
        delete[] buffer;
    }
    std::unique_ptr<directory::ErrorTextComponent> createErrorText() override {
        // Fails at creation with the error of a class that is not registered, as a missing
        // component would. A component that is there but fails later is scripted through its
        // members.
        if (!m.errorTextInstalled) throw directory::DirError(directory::err::REGDB_E_CLASSNOTREG);
        return std::make_unique<ErrorText>(m);
    }
    std::unique_ptr<directory::DirectoryVersionComponent> createDirectoryVersion() override {
        if (!m.versionComponentInstalled)
            throw directory::DirError(directory::err::REGDB_E_CLASSNOTREG);
        ++m.versionComponentsCreated;
        return std::make_unique<Version>(m);
    }

  private:
    struct ErrorText : directory::ErrorTextComponent {
        explicit ErrorText(FakeMachine& machine) : m(machine) {
            ++m.errorTextsCreated;
            ++m.errorTextsAlive;
        }
        ~ErrorText() override { --m.errorTextsAlive; }
        QString Text(int32_t number) override {
            // One number is reserved to make the lookup itself fail. Others give a text that can
            // be foretold, so 5 reads "text of 5".
            if (number == 0x7fffffff) throw directory::DirError(directory::err::E_FAIL);
            return QStringLiteral("text of %1").arg(number);
        }
        FakeMachine& m;
    };
    struct Version : directory::DirectoryVersionComponent {
        explicit Version(FakeMachine& machine) : m(machine) {}
        int32_t MajorVersion() override { return read(m.major); }
        int32_t MinorVersion() override { return read(m.minor); }
        // The two halves of the version are read separately, so a test can let the major number
        // succeed and the minor one fail.
        static int32_t read(const std::optional<int32_t>& n) {
            if (!n) throw directory::DirError(directory::err::E_FAIL);
            return *n;
        }
        FakeMachine& m;
    };
    FakeMachine& m;
};

// Installs a FakeSystem over machine while it lives, and puts the previous services back.
class InstalledFake {
  public:
    // Installing returns the services that were in place, and they are kept for the destructor.
    // Fakes that overlap must end in reverse order, or an older one would be put back too late.
    explicit InstalledFake(FakeMachine& machine)
        : m_previous(directory::installSystemServices(std::make_shared<FakeSystem>(machine))) {}
    ~InstalledFake() { directory::installSystemServices(m_previous); }
    InstalledFake(const InstalledFake&) = delete;
    InstalledFake& operator=(const InstalledFake&) = delete;

  private:
    std::shared_ptr<directory::SystemServices> m_previous;
};

// The record size is not set here, because requestVersion keeps the one the caller brings.
inline directory::OsVersionRecord record(uint32_t platformId, uint32_t major, uint32_t minor,
                                         uint32_t build, const char* servicePack) {
    directory::OsVersionRecord r;
    r.platformId = platformId;
    r.majorVersion = major;
    r.minorVersion = minor;
    r.buildNumber = build;
    // The rest of the array is filled with zeros. The text must be shorter than the array for a
    // closing zero to remain.
    std::strncpy(r.servicePack, servicePack, sizeof r.servicePack);
    return r;
}

}  // namespace coretest
