#pragma once
// The directory-version component: reports the version that DIRWARDEN_ADSI_VERSION names
// ("major.minor", 2.5 when unset). "absent" stands for a component that is not installed;
// a number that cannot be read makes its member fail.
#include <QString>
#include <memory>

#include "directory/SystemServices.h"

namespace platform::win32 {

class DirectoryVersion : public directory::DirectoryVersionComponent {
  public:
    // Fails with a DirError when the setting says the component is absent.
    static std::unique_ptr<DirectoryVersion> create(const QString& setting);
    // The setting from the environment.
    static QString settingFromEnvironment();

    int32_t MajorVersion() override;
    int32_t MinorVersion() override;

  private:
    explicit DirectoryVersion(const QString& setting);
    static int32_t readNumber(const QString& text);

    QString m_major;
    QString m_minor;
};

}  // namespace platform::win32
