// Writes the page's markup and its desktop layout from the core's window
// tables (calc/window_layout.h), as the Win32 program makes its controls from
// them: every control's id, text, accessible name, face and place comes from
// there, so the page cannot quietly differ from the desktop programs. Run
// under node at build time (NODERAWFS):
//   site_gen TEMPLATE OUT [TEMPLATE OUT ...]
// The templates (index.html.in, style.css.in, manifest.webmanifest.in) hold
// what is the page's own (the head, the fallback sentence, the error box, the
// one-column layout); their @NAME@ marks are replaced here.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "calc/colours.h"
#include "calc/document_phrase.h"
#include "calc/report_text.h"
#include "calc/window_layout.h"
#include "web/core_api.h"

namespace {

using calc::ui::Control;
using calc::ui::Kind;

std::string Escape(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Hex(calc::ui::Rgb c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A control's markup. `prefix` keeps the ids of the dialogs' controls apart
// from the main window's (both have a Label1); `ids` renames the few that the
// page's script knows by another name.
struct Window {
    std::span<const Control> controls;
    std::string prefix;
    std::map<std::string_view, std::string> ids;
    std::map<std::string_view, std::string> memoTexts;

    std::string IdOf(const Control &c) const
    {
        const auto named = ids.find(c.name);
        return named != ids.end() ? named->second : prefix + std::string(c.name);
    }
};

std::string Attributes(const Control &c)
{
    std::string a;
    if (!c.accessibleName.empty())
        a += " aria-label=\"" + Escape(c.accessibleName) + "\"";
    if (!c.accessibleDescription.empty())
        a += " title=\"" + Escape(c.accessibleDescription) + "\"";
    return a;
}

// Where the table puts a label right before a field, the label names it
// (a click on "Сумма" puts the caret into the amount).
const Control *FieldAfter(std::span<const Control> controls, const Control &label)
{
    for (std::size_t i = 0; i + 1 < controls.size(); ++i)
        if (&controls[i] == &label && controls[i + 1].kind == Kind::Edit)
            return &controls[i + 1];
    return nullptr;
}

std::string Markup(const Window &w, const Control &c, std::string_view children)
{
    const std::string id = w.IdOf(c);
    switch (c.kind) {
    case Kind::Label:
        if (const Control *field = FieldAfter(w.controls, c))
            return "<label id=\"" + id + "\" for=\"" + w.IdOf(*field) + "\">" + Escape(c.text) + "</label>\n";
        return "<span id=\"" + id + "\"" + Attributes(c) + ">" + Escape(c.text) + "</span>\n";
    case Kind::Edit:
        // No length limit, as on the desktop; the number pad on phones.
        return "<input id=\"" + id + "\" type=\"text\" inputmode=\"decimal\" autocomplete=\"off\" "
               "spellcheck=\"false\" enterkeyhint=\"next\"" + Attributes(c) + ">\n";
    case Kind::Button:
        return "<button id=\"" + id + "\" type=\"button\"" + Attributes(c) + ">" + Escape(c.text) + "</button>\n";
    case Kind::Memo: {
        const auto text = w.memoTexts.find(c.name);
        std::string m = "<textarea id=\"" + id + "\" readonly rows=\"3\"" + Attributes(c)
                        + (c.tabOrder < 0 ? " tabindex=\"-1\"" : "") + ">"
                        + (text != w.memoTexts.end() ? Escape(text->second) : "") + "</textarea>\n";
        // The words boxes of the main window get a copy button each.
        if (w.prefix.empty())
            m += "<button id=\"copy-" + id + "\" class=\"copy\" type=\"button\" aria-label=\""
                 + Escape(web::CopyButtonName(c.accessibleName)) + "\">" + Escape(web::kCopyButton)
                 + "</button>\n";
        return m;
    }
    case Kind::Panel: {
        // A panel with a name is a region of its own (the result panel).
        const std::string tag = c.accessibleName.empty() ? "div" : "section";
        return "<" + tag + " id=\"" + id + "\" class=\"panel\"" + Attributes(c) + ">\n" + std::string(children)
               + "</" + tag + ">\n";
    }
    case Kind::Image:
        return "<img id=\"" + id + "\" src=\"about.jpg\" alt=\"" + Escape(c.accessibleName) + "\" width=\""
               + std::to_string(c.rect.width) + "\" height=\"" + std::to_string(c.rect.height) + "\">\n";
    }
    return {};
}

// The window's controls in their order, each panel's own inside it. The
// main window lists the buttons after the fields, before the result panel,
// as the focus visits them.
std::string Controls(const Window &w, std::string_view parent)
{
    std::string out, later;
    for (const Control &c : w.controls) {
        if (c.parent != parent)
            continue;
        const std::string m = Markup(w, c, c.kind == Kind::Panel ? Controls(w, c.name) : "");
        (c.kind == Kind::Panel && w.prefix.empty() ? later : out) += m;
    }
    return out + later;
}

// The desktop layout: every control at its place from the table. Labels
// keep their start and height but size themselves to their text (the result
// labels grow with the numbers written into them).
std::string Layout(const Window &w)
{
    std::string css;
    for (const Control &c : w.controls) {
        const auto &r = c.rect;
        css += "#" + w.IdOf(c) + "{left:" + std::to_string(r.left) + "px;top:" + std::to_string(r.top) + "px;"
               + (c.kind == Kind::Label ? "" : "width:" + std::to_string(r.width) + "px;")
               + "height:" + std::to_string(r.height) + "px}\n";
        if (c.kind == Kind::Memo && w.prefix.empty()) {
            // The copy button under the box's caption, level with the box's
            // foot, in the column of the captions.
            css += "#copy-" + w.IdOf(c) + "{left:9px;top:" + std::to_string(r.top + r.height - 32)
                   + "px;width:120px;height:32px}\n";
        }
    }
    return css;
}

// Faces, sizes and colours, in every layout.
std::string Faces(const Window &w)
{
    std::string css;
    for (const Control &c : w.controls) {
        std::string rules;
        if (c.pixelHeight > 0)
            rules += "font-size:" + std::to_string(c.pixelHeight) + "px;";
        if (c.bold)
            rules += "font-weight:bold;";
        if (c.face == calc::ui::Face::Tahoma)
            rules += "font-family:var(--tahoma);";
        if (c.navy)
            rules += "color:var(--navy);";
        if (!rules.empty())
            css += "#" + w.IdOf(c) + "{" + rules + "}\n";
    }
    return css;
}

// The phrase for a document, below the result panel: a block of the page's
// own in the words boxes' manner (a read-only box, its copy button), where
// the core's reason stands instead of the box until there is a phrase. The
// button is described by the reason, which is empty while it can copy.
std::string PhraseBlock()
{
    const std::string heading = Escape(calc::kPhraseHeading);
    return "<section id=\"phraseBlock\" class=\"panel\" aria-labelledby=\"phraseHeading\">\n"
           "<h2 id=\"phraseHeading\">" + heading + "</h2>\n"
           "<textarea id=\"phrase\" readonly rows=\"3\" aria-label=\"" + heading + "\" hidden></textarea>\n"
           "<p id=\"phraseReason\">" + Escape(calc::kPhraseBeforeCommand) + "</p>\n"
           "<button id=\"copy-phrase\" class=\"copy\" type=\"button\" aria-label=\""
           + Escape(calc::kPhraseCommand) + "\" aria-describedby=\"phraseReason\" disabled>"
           + Escape(web::kCopyButton) + "</button>\n</section>\n";
}

std::string Read(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const char *path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush())
        throw std::runtime_error(std::string("cannot write ") + path);
}

std::string Fill(std::string text, const std::map<std::string, std::string> &marks)
{
    for (const auto &[name, value] : marks) {
        const std::string mark = "@" + name + "@";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || argc % 2 != 1) {
        std::fprintf(stderr, "usage: site_gen TEMPLATE OUT [TEMPLATE OUT ...]\n");
        return 2;
    }
    namespace ui = calc::ui;
    try {
        const Window main{ui::kMainControls, "", {}, {}};
        const Window about{ui::kAboutControls,
                           "about-",
                           {{"OKButton", "dlgAboutClose"}},
                           {{"Memcomment", ui::JoinLines(ui::kAboutMemoLines)}}};
        const Window help{ui::kHelpControls, "help-", {{"Button1", "dlgHelpClose"}},
                          {{"Memo1", ui::JoinLines(ui::kHelpLines)}}};

        // The Help window's client area: its memo's margin all round.
        const Control &memo = *ui::FindControl(ui::kHelpControls, "Memo1");
        const Control &ok = *ui::FindControl(ui::kHelpControls, "Button1");
        const int helpWidth = memo.rect.left * 2 + memo.rect.width;
        const int helpHeight = ok.rect.top + ok.rect.height + memo.rect.top;

        // The phrase block under the window's controls, as wide as the
        // result panel, its box in the column of the words boxes.
        const Control &panel = *ui::FindControl(ui::kMainControls, "pnlRez");
        const Control &words = *ui::FindControl(ui::kMainControls, "memSumprop");
        const Control &caption = *ui::FindControl(ui::kMainControls, "Label3");

        const std::map<std::string, std::string> marks = {
            {"TITLE", Escape(ui::kMainCaption)},
            {"VERSION", Escape(ui::kVersion)},
            {"MENU", Escape(ui::kMenuReference)},
            {"MENU_HELP", Escape(ui::kMenuHelp)},
            {"MENU_HELP_KEY", Escape(ui::kMenuHelpKey)},
            {"MENU_ABOUT", Escape(ui::kMenuAbout)},
            {"MENU_ABOUT_KEY", Escape(ui::kMenuAboutKey)},
            {"MAIN", Controls(main, "")},
            {"PHRASE", PhraseBlock()},
            {"ABOUT_CAPTION", Escape(ui::kAboutCaption)},
            {"ABOUT", Controls(about, "")},
            {"HELP_CAPTION", Escape(ui::kHelpCaption)},
            {"HELP", Controls(help, "")},
            {"ERROR_TITLE", Escape(calc::ApplicationTitle(web::kModuleFile))},
            {"SILVER", Hex(ui::kSilver)},
            {"NAVY", Hex(ui::kNavy)},
            {"WINDOW_TEXT", Hex(ui::kClassicWindowText)},
            {"MAIN_WIDTH", std::to_string(ui::kMainClientWidth)},
            {"MAIN_HEIGHT", std::to_string(ui::kMainClientHeight)},
            {"ABOUT_WIDTH", std::to_string(ui::kAboutClientWidth)},
            {"ABOUT_HEIGHT", std::to_string(ui::kAboutClientHeight)},
            {"HELP_WIDTH", std::to_string(helpWidth)},
            {"HELP_HEIGHT", std::to_string(helpHeight)},
            {"PANEL_LEFT", std::to_string(panel.rect.left)},
            {"PANEL_WIDTH", std::to_string(panel.rect.width)},
            {"CAPTION_LEFT", std::to_string(caption.rect.left)},
            {"WORDS_CAPTION_WIDTH", std::to_string(words.rect.left - caption.rect.left)},
            {"WORDS_WIDTH", std::to_string(words.rect.width)},
            {"WORDS_HEIGHT", std::to_string(words.rect.height)},
            {"FACES", Faces(main) + Faces(about) + Faces(help)},
            {"LAYOUT", Layout(main) + Layout(about) + Layout(help)},
        };
        for (int i = 1; i + 1 < argc; i += 2)
            Write(argv[i + 1], Fill(Read(argv[i]), marks));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "site_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
