// The decimal separator of the user's regional format.
#pragma once

namespace win {

// The user's decimal separator as it stands now, by the core's rule (one
// character, anything else '.'). Read at start-up and again whenever the
// system announces changed settings.
char ReadDecimalSeparator();

}  // namespace win
