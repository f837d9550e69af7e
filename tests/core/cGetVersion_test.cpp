/*
 * Feeds version records to cGetVersion and compares its verdict, system type, version text and
 * error text with a table. Each row puts its record into a FakeMachine and installs that before
 * the cGetVersion object is constructed, so that the object works on the fake values. Longer error
 * strings are built once at namespace scope, and the rows point into them.
 */
#include <gtest/gtest.h>

#include "FakeSystem.h"
#include "core/cGetVersion.h"

using coretest::record;

namespace {

// An empty version stands for a request that failed. The text members are bare pointers, so what
// they point to must live until the tests have run.
struct Case {
    const char* what;
    std::optional<directory::OsVersionRecord> version;
    bool valid;
    int32_t type;
    const char* versionText;
    const char* error;
};

// Must be no shorter than the servicePack field, because one row copies sizeof that field out of
// it.
const std::string kFullField(128, 'x');

class ClassifierTable : public ::testing::TestWithParam<Case> {};

TEST_P(ClassifierTable, ClassifiesTheRecord) {
    const Case& c = GetParam();
    coretest::FakeMachine machine;
    machine.version = c.version;
    coretest::InstalledFake fake(machine);

    const cGetVersion os;
    EXPECT_EQ(os.IsValidOS(), c.valid);
    EXPECT_EQ(os.TypeValidOS(), c.type);
    EXPECT_EQ(os.OS_VersionText(), QString::fromUtf8(c.versionText));
    EXPECT_EQ(os.OS_TypeError(), QString::fromUtf8(c.error));
}

const char* const kNeedSp4 = ". You must be running at least NT 4.0 with SP 4 or greater";
std::string needSp4(const char* version) {
    return std::string("You are running ") + version + kNeedSp4;
}
// These are named objects and not temporaries because the rows keep only their c_str() pointers.
// They stand above the table so that they are initialized before it.
const std::string kNt4Sp3 = needSp4("Windows NT 4.0 Build 1381 SP 3");
const std::string kNt4Sp6a = needSp4("Windows NT 4.0 Build 1381");
// "Service Pack 10" ends in 0, so the service pack counts as 0: too low to be accepted, and left
// out of the version text.
const std::string kNt4Sp10 = needSp4("Windows NT 4.0 Build 1381");
const std::string kNt351 = needSp4("Windows NT 3.51 Build 1057 SP 5");
const std::string kNoNul = needSp4("Windows NT 4.0 Build 1381");
const std::string kNt4Tab = needSp4("Windows NT 4.0 Build 1381");

// The build is read as a signed 16-bit number. 0x10000 + 2195 keeps 2195 and is accepted; 0x8000 +
// 2195 is 34963, which reads as -30573, so it falls below 2031 and the text shows no build.
INSTANTIATE_TEST_SUITE_P(
    Rows, ClassifierTable,
    ::testing::Values(
        Case{"nt4 sp4 accepted", record(2, 4, 0, 1381, "Service Pack 4"), true, osNT4,
             "Windows NT 4.0 Build 1381 SP 4", ""},
        Case{"nt4 sp6, blanks trimmed", record(2, 4, 0, 1381, "  Service Pack 6  "), true, osNT4,
             "Windows NT 4.0 Build 1381 SP 6", ""},
        Case{"only blanks are trimmed", record(2, 4, 0, 1381, "Service Pack 4\t"), false, osInvalid,
             "Windows NT 4.0 Build 1381", kNt4Tab.c_str()},
        Case{"nt4 sp3 refused", record(2, 4, 0, 1381, "Service Pack 3"), false, osInvalid,
             "Windows NT 4.0 Build 1381 SP 3", kNt4Sp3.c_str()},
        Case{"last character not a digit", record(2, 4, 0, 1381, "Service Pack 6a"), false,
             osInvalid, "Windows NT 4.0 Build 1381", kNt4Sp6a.c_str()},
        Case{"two digits give the last one", record(2, 4, 0, 1381, "Service Pack 10"), false,
             osInvalid, "Windows NT 4.0 Build 1381", kNt4Sp10.c_str()},
        Case{"field without a NUL has no service pack",
             [] {
                 auto r = record(2, 4, 0, 1381, "");
                 std::memcpy(r.servicePack, kFullField.data(), sizeof r.servicePack);
                 // With every byte filled and a digit at the end, code that did not look for a NUL
                 // would report service pack 9. The row expects no SP part.
                 r.servicePack[127] = '9';
                 return r;
             }(),
             false, osInvalid, "Windows NT 4.0 Build 1381", kNoNul.c_str()},
        Case{"nt 3.51 refused", record(2, 3, 51, 1057, "Service Pack 5"), false, osInvalid,
             "Windows NT 3.51 Build 1057 SP 5", kNt351.c_str()},
        Case{"win2000 build 2195", record(2, 5, 0, 2195, "Service Pack 4"), true, osWin2000,
             "Windows NT 5.0 Build 2195 SP 4", ""},
        Case{"nt5 build 2031 accepted", record(2, 5, 0, 2031, ""), true, osWin2000,
             "Windows NT 5.0 Build 2031", ""},
        Case{"nt5 build 2030 refused", record(2, 5, 0, 2030, ""), false, osInvalid,
             "Windows NT 5.0 Build 2030",
             "You are running Windows NT 5.0 Build 2030. For Win2000, you must be running at "
             "least build 2031 (Beta 3)."},
        Case{"only the low 16 bits of the build count", record(2, 5, 0, 0x00010000u + 2195, ""),
             true, osWin2000, "Windows NT 5.0 Build 2195", ""},
        Case{"a low half of 32768 or more is negative", record(2, 5, 0, 0x8000u + 2195, ""), false,
             osInvalid, "Windows NT 5.0",
             "You are running Windows NT 5.0. For Win2000, you must be running at least build "
             "2031 (Beta 3)."},
        Case{"nt6 unknown", record(2, 6, 0, 6000, ""), false, osInvalid,
             "Windows NT 6.0 Build 6000", "Unknown operating system: Windows NT 6.0 Build 6000"},
        Case{"9x with its version in the build's high half",
             record(1, 4, 10, (4u << 24) | (10u << 16) | 2222u, " A "), true, osWin98,
             "Windows 98 4.10 Build 2222", ""},
        Case{"any 9x minor version", record(1, 4, 90, 0, ""), true, osWin98, "Windows 98 4.90", ""},
        Case{"win32s", record(0, 3, 10, 0, ""), false, osInvalid, "Win32s 3.10",
             "You are running Win32s. This is not supported!"},
        Case{"failed request gives the zero record", std::nullopt, false, osInvalid, "Win32s 0.0",
             "You are running Win32s. This is not supported!"},
        Case{"unknown platform has no prefix", record(3, 10, 0, 19045, ""), false, osInvalid,
             "10.0 Build 19045", "Unknown operating system: 10.0 Build 19045"}),
    [](const auto& info) {
        // googletest allows only letters, digits and underscores here and needs unique names. "nt4
        // sp6, blanks trimmed" becomes nt4_sp6__blanks_trimmed; two rows differing only in
        // punctuation would clash.
        std::string name = info.param.what;
        // The cast in the loop matters because std::isalnum is undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
