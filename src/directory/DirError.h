#pragma once
// A failed directory, query or system call: the signed 32-bit error number in HRESULT form
// and the description the caller shows after "Error: ".
#include <QString>
#include <cstdint>
#include <stdexcept>

namespace directory {

class DirError : public std::runtime_error {
  public:
    DirError(int32_t number, const QString& description);
    // Builds the error from one of the numbers in ErrorCodes.h with its standard description.
    explicit DirError(int32_t number);

    int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }

  private:
    int32_t m_number;
    QString m_description;
};

}  // namespace directory
