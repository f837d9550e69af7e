/*
 * Holds the error texts against the list of numbers the program declares. The numbers are scanned
 * out of the header's source text, and each one found must have a text that is not the generic
 * one. Further tests compare a bare system code with its wrapped form and pin the wording of the
 * generic text. The last one asks through modAPI_Error, which needs the system services installed
 * first.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <limits>

#include "core/modAPI_Error.h"
#include "directory/ErrorCodes.h"
#include "platform/win32/ErrorTexts.h"
#include "platform/win32/LinuxSystemServices.h"

namespace {

using platform::win32::ErrorTexts;

// Every constant of the error-number header, read from its source so that a number added
// there without a text is caught.
std::vector<std::pair<QString, int32_t>> declaredErrorNumbers() {
    // The path is joined from a compile-time macro, so the source tree must still be there when
    // the test runs.
    QFile header(QStringLiteral(DIRWARDEN_DATA_DIR "/../src/directory/ErrorCodes.h"));
    // ASSERT_TRUE would not compile in a function that returns a value. If opening fails, the list
    // stays empty and the count check in the caller fails as well.
    EXPECT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    // Group 1 is the name, group 2 the hex digits of hr(0x...), group 3 the decimal code of
    // fromWin32(...). A constant written in a third form is not matched, so the pattern has to
    // follow the header's style.
    static const QRegularExpression constant(QStringLiteral(
        R"(constexpr int32_t (\w+) = (?:hr\(0x([0-9A-Fa-f]+)\)|fromWin32\((\d+)\));)"));
    std::vector<std::pair<QString, int32_t>> numbers;
    for (const auto& m : constant.globalMatch(text)) {
        // Only one alternative can match, so an empty group 2 means that group 3 holds the number.
        const int32_t number = m.captured(2).isEmpty()
                                   ? directory::err::fromWin32(m.captured(3).toUInt())
                                   : directory::err::hr(m.captured(2).toUInt(nullptr, 16));
        numbers.emplace_back(m.captured(1), number);
    }
    return numbers;
}

TEST(ErrorTexts, EveryPlatformNumberHasItsOwnText) {
    const auto numbers = declaredErrorNumbers();
    // Without this floor the loop would pass on an empty list, for instance after a change in the
    // header's layout.
    EXPECT_GT(numbers.size(), 50u);
    for (const auto& [name, number] : numbers) {
        EXPECT_FALSE(ErrorTexts::isGeneric(number)) << name.toStdString();
        EXPECT_FALSE(ErrorTexts::textFor(number).isEmpty()) << name.toStdString();
    }
}

TEST(ErrorTexts, SystemCodeReadsTheSameInBothForms) {
    for (uint32_t code : {0u, 5u, 87u, 1326u, 2221u, 2453u})
        EXPECT_EQ(ErrorTexts::textFor(static_cast<int32_t>(code)),
                  ErrorTexts::textFor(directory::err::fromWin32(code)))
            << code;
    EXPECT_FALSE(ErrorTexts::isGeneric(2453));
}

TEST(ErrorTexts, OtherNumbersGetTheGenericTextWithTheNumberInHex) {
    EXPECT_EQ(ErrorTexts::textFor(directory::err::hr(0x8004ABCD)),
              QStringLiteral("No description is known for error 0x8004ABCD."));
    // The number is padded to eight digits, so 0xBEEF reads 0x0000BEEF.
    EXPECT_EQ(ErrorTexts::textFor(0xBEEF),
              QStringLiteral("No description is known for error 0x0000BEEF."));
}

TEST(ErrorTexts, ApiErrorTextAnswersAnyNumber) {
    // The installed services are shared by the whole process, so the earlier ones are kept and put
    // back at the end.
    const auto previous =
        directory::installSystemServices(std::make_shared<platform::win32::LinuxSystemServices>());
    for (int32_t number : {std::numeric_limits<int32_t>::min(), -1, 0, 1,
                           std::numeric_limits<int32_t>::max(), directory::err::E_ACCESSDENIED})
        EXPECT_FALSE(modAPI_Error::ApiErrorText(number).isEmpty()) << number;
    // The number is shown as its unsigned 32-bit pattern, so -1 gives FFFFFFFF.
    EXPECT_EQ(modAPI_Error::ApiErrorText(-1),
              QStringLiteral("No description is known for error 0xFFFFFFFF."));
    directory::installSystemServices(previous);
}

}  // namespace
