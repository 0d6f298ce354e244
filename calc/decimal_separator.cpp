#include "calc/decimal_separator.h"

#include <atomic>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace calc {

namespace {

// 0 until the regional format is first read: by the first use, or by the
// program's explicit read at start-up, whichever comes first, and only once.
std::atomic<char> currentSeparator{0};

}  // namespace

char DecimalSeparator() noexcept
{
    char separator = currentSeparator.load(std::memory_order_relaxed);
    if (separator == 0) {
        separator = ReadRegionalDecimalSeparator();
        currentSeparator.store(separator, std::memory_order_relaxed);
    }
    return separator;
}

void SetDecimalSeparator(char separator) noexcept
{
    currentSeparator.store(separator, std::memory_order_relaxed);
}

char SeparatorFromDecimalPoint(std::string_view decimalPoint) noexcept
{
    if (decimalPoint.size() == 1 && static_cast<unsigned char>(decimalPoint[0]) < 0x80)
        return decimalPoint[0];
    return '.';
}

char ReadRegionalDecimalSeparator() noexcept
{
    // "" asks glibc for the locale the environment names, with its usual
    // LC_ALL > LC_NUMERIC > LANG precedence, without touching the process's
    // global locale.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0))
        return '.';
    const char *point = nl_langinfo_l(RADIXCHAR, numeric);
    const char separator = SeparatorFromDecimalPoint(point ? point : "");
    freelocale(numeric);
    return separator;
}

void ReloadDecimalSeparator() noexcept
{
    SetDecimalSeparator(ReadRegionalDecimalSeparator());
}

}  // namespace calc
