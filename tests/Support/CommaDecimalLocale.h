// Test helper: switches the process's numeric locale to one whose decimal separator is a comma,
// generating it in a temporary folder when the machine has none installed.
#pragma once

#include <string>

namespace OrvikTest {

class CCommaDecimalLocale {
public:
    CCommaDecimalLocale();
    ~CCommaDecimalLocale();
    CCommaDecimalLocale(const CCommaDecimalLocale&) = delete;
    CCommaDecimalLocale& operator=(const CCommaDecimalLocale&) = delete;

    // True when the process now formats 0.5 as "0,5".
    bool IsActive() const { return m_active; }

private:
    std::string m_previous;
    bool m_setLocalePath = false;
    bool m_active = false;
};

} // namespace OrvikTest
