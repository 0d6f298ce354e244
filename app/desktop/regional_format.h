// The user's regional number format, as far as the calculator uses it.
#pragma once

// The decimal separator of the regional number format that LC_ALL,
// LC_NUMERIC or LANG select (in that order), by calc::SeparatorFromDecimalPoint;
// '.' when the format cannot be loaded. ru_RU.UTF-8 gives ',', en_US.UTF-8
// and C give '.'. Reads the environment on every call.
char ReadRegionalDecimalSeparator() noexcept;
