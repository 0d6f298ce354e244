#include "app/desktop/regional_format.h"

#include <clocale>
#include <langinfo.h>
#include <locale.h>

#include "calc/decimal_separator.h"

char ReadRegionalDecimalSeparator() noexcept
{
    // "" asks glibc for the locale the environment names, with its usual
    // LC_ALL > LC_NUMERIC > LANG precedence, without touching the process's
    // global locale.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0))
        return '.';
    const char *point = nl_langinfo_l(RADIXCHAR, numeric);
    const char separator = calc::SeparatorFromDecimalPoint(point ? point : "");
    freelocale(numeric);
    return separator;
}
