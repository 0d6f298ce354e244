// The three windows as both programs draw them: each control's name, kind,
// place and size in pixels at 96 dots per inch, face, texts and the names a
// screen reader gives it. The Linux program's .ui files and the Windows
// program's window code are both held to these tables by their tests, so a
// control moved or renamed in one program cannot quietly differ in the other.
#pragma once

// clang-format off

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "calc/colours.h"

namespace calc::ui {

using namespace std::string_view_literals;

enum class Kind : std::uint8_t { Label, Edit, Button, Panel, Memo, Image };

// "MS Sans Serif" for every control but the About window's memo, which is in
// Tahoma. Each program maps the two onto the faces its platform has.
enum class Face : std::uint8_t { MsSansSerif, Tahoma };

struct Rect {
    int left, top, width, height;
    friend constexpr bool operator==(Rect, Rect) = default;
};

struct Control {
    std::string_view name;    // the control's name in both programs
    Kind kind;
    std::string_view parent;  // "" for the window's own client area
    Rect rect;                // relative to the parent's client area
    int pixelHeight;          // the character height of its face, 0: the window's
    bool bold;
    Face face;
    bool navy;                // the result numbers: navy on silver
    std::string_view text;    // the text at start ("" for an empty one)
    std::string_view accessibleName;
    std::string_view accessibleDescription;
    int tabOrder;             // among the tab stops of the window, -1: none
};

// ---- The main window -------------------------------------------------------

inline constexpr std::string_view kMainCaption = "Расчет НДС"sv;
inline constexpr int kMainClientWidth  = 828;
inline constexpr int kMainClientHeight = 503;

// Tab order: the fields, the buttons, then the words boxes from the lowest up.
inline constexpr Control kMainControls[] = {
    {"lbSumma"sv,      Kind::Label,  ""sv,       {26, 26, 49, 20},    16, false, Face::MsSansSerif, false, "Сумма"sv, ""sv, ""sv, -1},
    {"edtSumma"sv,     Kind::Edit,   ""sv,       {102, 26, 129, 28},  16, false, Face::MsSansSerif, false, ""sv,
     "Сумма, руб."sv, "Сумма в рублях: с НДС, чтобы выделить налог, или без НДС, чтобы начислить его"sv, 0},
    {"lbRSum"sv,       Kind::Label,  ""sv,       {239, 26, 29, 20},   16, false, Face::MsSansSerif, false, "руб."sv, ""sv, ""sv, -1},
    {"lbStavka"sv,     Kind::Label,  ""sv,       {401, 26, 55, 20},   16, false, Face::MsSansSerif, false, "Ставка"sv, ""sv, ""sv, -1},
    {"edtStavka"sv,    Kind::Edit,   ""sv,       {478, 26, 86, 28},   16, false, Face::MsSansSerif, false, ""sv,
     "Ставка НДС, %"sv, "Ставка НДС в процентах, целое число"sv, 1},
    {"lbRstav"sv,      Kind::Label,  ""sv,       {580, 26, 14, 20},   16, false, Face::MsSansSerif, false, "%"sv, ""sv, ""sv, -1},
    {"pnlRez"sv,       Kind::Panel,  ""sv,       {11, 77, 804, 359},   0, false, Face::MsSansSerif, false, ""sv, "Результат"sv, ""sv, -1},
    {"Label1"sv,       Kind::Label,  "pnlRez"sv, {9, 17, 98, 20},     17, true,  Face::MsSansSerif, false, "Сумма НДС"sv, ""sv, ""sv, -1},
    {"lblSumNDS"sv,    Kind::Label,  "pnlRez"sv, {139, 17, 6, 20},    17, true,  Face::MsSansSerif, true,  ""sv, ""sv, "Сумма НДС, руб."sv, -1},
    {"Label5"sv,       Kind::Label,  "pnlRez"sv, {9, 51, 98, 20},     16, true,  Face::MsSansSerif, false, "Сумма НДС"sv, ""sv, ""sv, -1},
    {"memPropNDS"sv,   Kind::Memo,   "pnlRez"sv, {154, 51, 634, 78},  16, false, Face::MsSansSerif, false, ""sv,
     "Сумма НДС прописью"sv, "Можно выделить и скопировать"sv, 6},
    {"Label2"sv,       Kind::Label,  "pnlRez"sv, {9, 145, 118, 20},   17, false, Face::MsSansSerif, false, "Сумма без НДС"sv, ""sv, ""sv, -1},
    {"lblbezNDS"sv,    Kind::Label,  "pnlRez"sv, {139, 145, 4, 20},   17, false, Face::MsSansSerif, true,  ""sv, ""sv, "Сумма без НДС, руб."sv, -1},
    {"Label4"sv,       Kind::Label,  "pnlRez"sv, {9, 179, 145, 20},   16, false, Face::MsSansSerif, false, "Без НДС прописью"sv, ""sv, ""sv, -1},
    {"memPropUnNDS"sv, Kind::Memo,   "pnlRez"sv, {154, 179, 634, 78}, 16, false, Face::MsSansSerif, false, ""sv,
     "Сумма без НДС прописью"sv, "Можно выделить и скопировать"sv, 5},
    {"Label3"sv,       Kind::Label,  "pnlRez"sv, {9, 273, 127, 20},   16, false, Face::MsSansSerif, false, "Сумма прописью"sv, ""sv, ""sv, -1},
    {"memSumprop"sv,   Kind::Memo,   "pnlRez"sv, {154, 273, 634, 78}, 16, false, Face::MsSansSerif, false, ""sv,
     "Сумма прописью"sv, "Введённая сумма прописью; можно выделить и скопировать"sv, 4},
    {"btnVydelit"sv,   Kind::Button, ""sv,       {60, 452, 120, 35},  15, false, Face::MsSansSerif, false, "Выделить НДС"sv,
     ""sv, "Выделяет НДС из суммы, в которую он уже входит"sv, 2},
    {"btnNachislit"sv, Kind::Button, ""sv,       {188, 452, 120, 35}, 15, false, Face::MsSansSerif, false, "Начислить НДС"sv,
     ""sv, "Начисляет НДС сверху на сумму"sv, 3},
};

// The menu bar. "Ctrl+Q" is part of the Exit item's caption: a bar item
// shows no shortcut of its own. Its access key is the C of "Ctrl" (Alt+C);
// the Cyrillic captions get none.
inline constexpr std::string_view kMenuExit      = "Выход Ctrl+Q"sv;
inline constexpr std::size_t      kMenuExitAccessKeyAt = 11;  // byte offset of the C
static_assert(kMenuExit[kMenuExitAccessKeyAt] == 'C');
inline constexpr std::string_view kMenuReference = "Справка"sv;
inline constexpr std::string_view kMenuHelp      = "Помощь"sv;
inline constexpr std::string_view kMenuHelpKey   = "F1"sv;
inline constexpr std::string_view kMenuAbout     = "О программе"sv;
inline constexpr std::string_view kMenuAboutKey  = "F10"sv;

// ---- The About window ------------------------------------------------------

inline constexpr std::string_view kAboutCaption = "О калькуляторе НДС"sv;
inline constexpr int kAboutClientWidth  = 465;
inline constexpr int kAboutClientHeight = 281;

// The version, the build's own (the top-level project()).
inline constexpr std::string_view kVersion = TAVRELO_VERSION ""sv;

// The author-and-year line.
inline constexpr std::string_view kAboutCopyright = "© 2026 Tavrelo"sv;

inline constexpr Control kAboutControls[] = {
    {"Panel1"sv,      Kind::Panel,  ""sv,       {8, 8, 426, 233},    0, false, Face::MsSansSerif, false, ""sv, ""sv, ""sv, -1},
    {"ProgramIcon"sv, Kind::Image,  "Panel1"sv, {8, 8, 65, 57},      0, false, Face::MsSansSerif, false, ""sv,
     "Эмблема калькулятора НДС"sv, ""sv, -1},
    {"ProductName"sv, Kind::Label,  "Panel1"sv, {88, 16, 86, 16},   15, false, Face::MsSansSerif, false, "Product Name"sv, ""sv, ""sv, -1},
    {"Version"sv,     Kind::Label,  "Panel1"sv, {88, 43, 46, 16},   15, false, Face::MsSansSerif, false, "Version"sv, ""sv, ""sv, -1},
    {"Copyright"sv,   Kind::Label,  "Panel1"sv, {86, 72, 57, 16},   15, false, Face::MsSansSerif, false, "Copyright"sv, ""sv, ""sv, -1},
    {"Comments"sv,    Kind::Label,  "Panel1"sv, {8, 104, 64, 16},   15, false, Face::MsSansSerif, false, "Comments"sv, ""sv, ""sv, -1},
    {"Label1"sv,      Kind::Label,  "Panel1"sv, {191, 17, 56, 16},  15, false, Face::MsSansSerif, false, "Tavrelo"sv, ""sv, ""sv, -1},
    {"Label2"sv,      Kind::Label,  "Panel1"sv, {191, 43, 27, 16},  15, false, Face::MsSansSerif, false, kVersion, ""sv, ""sv, -1},
    {"Label3"sv,      Kind::Label,  "Panel1"sv, {191, 72, 84, 16},  15, false, Face::MsSansSerif, false, kAboutCopyright, ""sv, ""sv, -1},
    {"Memcomment"sv,  Kind::Memo,   "Panel1"sv, {87, 104, 330, 121}, 12, false, Face::Tahoma,     false, ""sv,
     "О программе"sv, "Описание калькулятора; можно выделить и скопировать"sv, -1},
    {"OKButton"sv,    Kind::Button, ""sv,       {197, 249, 76, 24},  11, false, Face::MsSansSerif, false, "OK"sv,
     ""sv, "Закрывает окно"sv, 0},
};

// Lines 3, 5 and 6 end with a blank.
inline constexpr std::array<std::string_view, 7> kAboutMemoLines = {
    "Калькулятор НДС."sv,
    "Программа расчета НДС."sv,
    "Программа рассчитывает по введенной "sv,
    "сумме размер НДС и сумму с НДС и без НДС."sv,
    "Тоесть можно начислить НДС на введенную "sv,
    "сумму или из этой суммы выделить "sv,
    "значение НДС."sv,
};

// ---- The Help window -------------------------------------------------------

inline constexpr std::string_view kHelpCaption = "О работе с калькулятором"sv;
// Its outer frame, caption included, opens here and at this size; it is
// never centred.
inline constexpr Rect kHelpOuter = {322, 280, 677, 274};

inline constexpr Control kHelpControls[] = {
    {"Memo1"sv,   Kind::Memo,   ""sv, {9, 9, 642, 176},   17, false, Face::MsSansSerif, false, ""sv,
     "Справка"sv, "Как пользоваться калькулятором"sv, 0},
    {"Button1"sv, Kind::Button, ""sv, {294, 199, 81, 27}, 17, true,  Face::MsSansSerif, false, "OK"sv,
     ""sv, "Закрывает справку"sv, 1},
};

// Lines 1, 3 and 5 end with a blank; the quotes of lines 4 and 6 belong to
// the text.
inline constexpr std::array<std::string_view, 8> kHelpLines = {
    "Этот калькулятор позволяет по введеной сумме вычислить НДС, "sv,
    "причем ставка НДС может быть любой (на случай изменения закона)."sv,
    "Чтобы выделить НДС из введенной суммы нажимаем кнопку "sv,
    "\"ВЫДЕЛИТЬ НДС\" и читаем результат."sv,
    "Чтобы начислить НДС на введенную сумму, нажимаем кнопку "sv,
    "\"НАЧИСЛИТЬ НДС\"."sv,
    "Программа выдает результат как в цифровом виде, так и прописью."sv,
    "Значение прописью можно скопировать в буфер и вставить в другой документ."sv,
};

// ---- Lookups ---------------------------------------------------------------

// The control of that name in `controls`, or nullptr.
constexpr const Control *FindControl(std::span<const Control> controls, std::string_view name)
{
    for (const Control &c : controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

// The lines joined by line breaks ("\n"), as a memo holds them.
std::string JoinLines(std::span<const std::string_view> lines);

// Top-left corner of a window whose outer size (frame included) is
// outerWidth x outerHeight, centred on `area` (a screen or its work area).
// The halves are rounded down, and a window larger than the area starts at
// the area's own edge, never before it, so its caption stays reachable.
//   CentredPlace({0, 0, 1920, 1080}, 471, 307)    -> (724, 386)
//   CentredPlace({1920, 0, 1280, 1024}, 471, 307) -> (2324, 358)
//   CentredPlace({0, 0, 400, 300}, 471, 307)      -> (0, 0)
struct Point {
    int x, y;
    friend constexpr bool operator==(Point, Point) = default;
};
Point CentredPlace(Rect area, int outerWidth, int outerHeight);

}  // namespace calc::ui
// clang-format on
