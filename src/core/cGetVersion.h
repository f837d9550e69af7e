#pragma once
// Reads the running operating system's version once, at creation, and decides whether the
// program may run on it: a display text, the decision, the accepted family and the reason
// for a refusal.
#include <QString>
#include <cstdint>

enum eOSType : int32_t {
    osInvalid = 0,
    osNT4 = 1,
    osWin2000 = 2,
    osWin98 = 3,
};

class cGetVersion {
  public:
    cGetVersion();

    bool IsValidOS() const { return m_blnIsValidOS; }
    int32_t TypeValidOS() const { return m_lngTypeValidOS; }
    const QString& OS_TypeError() const { return m_strOSTypeError; }
    const QString& OS_VersionText() const { return m_strOSVersionText; }

  private:
    void ClassifyOS();
    void Accept(eOSType type);
    void Refuse(const QString& reason);
    static int16_t LoWord(uint32_t value);

    bool m_blnIsValidOS = false;
    int32_t m_lngTypeValidOS = osInvalid;
    QString m_strOSTypeError;
    QString m_strOSVersionText;
};
