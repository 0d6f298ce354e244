#include "windows/regional.h"

#include <windows.h>

#include <string>

#include "calc/decimal_separator.h"
#include "windows/wide_text.h"

namespace win {

namespace {

// The user's own choice, as the regional settings store it: present when the
// user's format has been set up, which it is on every Windows account.
bool ReadUserOverride(std::wstring &value)
{
    DWORD bytes = 0;
    constexpr const wchar_t *key = L"Control Panel\\International";
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"sDecimal", RRF_RT_REG_SZ, nullptr, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key, L"sDecimal", RRF_RT_REG_SZ, nullptr, buffer.data(), &bytes)
        != ERROR_SUCCESS)
        return false;
    buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
    value = buffer;
    return true;
}

}  // namespace

// Where the separator is read from. The region settings write the user's
// choice to HKCU\Control Panel\International\sDecimal and then broadcast
// WM_SETTINGCHANGE ("intl"); GetLocaleInfoEx with the user's locale gives
// the same value, user override included, on Windows, whose locale cache
// follows the registry. Wine's does not: a running Wine process keeps the
// locale data it read at its start, so after the change GetLocaleInfoEx
// still gives the old separator and only the registry has the new one.
// Reading the registry value first is right on both, and the same read at
// start-up and after a change keeps the two from ever disagreeing. The
// locale's own value is the fallback for an account whose registry lacks
// the override.
char ReadDecimalSeparator()
{
    std::wstring decimal;
    if (!ReadUserOverride(decimal)) {
        wchar_t buffer[16]{};
        const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 16);
        // A failed read, a format longer than the buffer included, is the
        // same "not one character" as a long one.
        decimal = length > 0 ? std::wstring(buffer) : std::wstring(L"..");
    }
    return calc::SeparatorFromDecimalPoint(Utf8(decimal));
}

}  // namespace win
