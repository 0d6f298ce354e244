// The order in which each window's controls are made: their z-order, and so
// their tab order, and their control ids (kFirstControlId upwards), by which
// the tests under Wine find each control of the core's tables again.
#pragma once

#include <array>
#include <string_view>

namespace win {

inline constexpr int kFirstControlId = 100;

// The fields, the buttons, then the panel, whose words boxes go from the
// lowest up. Each label comes before what it labels.
inline constexpr std::array<std::string_view, 19> kMainOrder = {
    "lbSumma", "edtSumma", "lbRSum", "lbStavka", "edtStavka", "lbRstav", "btnVydelit", "btnNachislit",
    "pnlRez", "Label1", "lblSumNDS", "Label2", "lblbezNDS", "Label3", "memSumprop", "Label4", "memPropUnNDS",
    "Label5", "memPropNDS",
};

// OKButton's id becomes IDOK once made: Enter's default button.
inline constexpr std::array<std::string_view, 11> kAboutOrder = {
    "Panel1", "ProgramIcon", "ProductName", "Label1", "Version", "Label2",
    "Copyright", "Label3", "Comments", "Memcomment", "OKButton",
};

inline constexpr std::array<std::string_view, 2> kHelpOrder = {"Memo1", "Button1"};

}  // namespace win
