#include "app/look/program_icon.h"

#include <QImage>
#include <QPixmap>

namespace {

// resources/icon.png, in XPM: four colours, a character a pixel. Qt reads
// XPM data in the program directly. The PNG would go through Qt's image
// reader, which first loads every image format plugin installed (GIF, ICO,
// JPEG and what else the system has) to ask each whether it reads PNG: a
// millisecond or two at start-up for a picture Qt decodes by itself.
const char *const iconPixels[] = {
    "32 32 4 1",
    "b c #000000",
    "# c #008000",
    ". c #00ffff",
    "a c #ffff00",
    "................................",
    "................................",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..aaaa#aaaa#aaaaaaaa###aaaaaaa..",
    "..abba#abba#abbbbbba##aabbbbba..",
    "..abba#abba#abbaabba#aabbaaaba..",
    "..abbaaabba#abbaabba#abbaa#aaa..",
    "..abbbbbbba#abbaabba#abba#####..",
    "..abbaaabba#abbaabba#abba#####..",
    "..abba#abba#abbaabba#abbaa#aaa..",
    "..abba#abbaaabbaabbaaaabbaaaba..",
    "..abba#abbaabbbbbbbba#aabbbbba..",
    "..aaaa#aaaaabbaaaabba##aaaaaaa..",
    "..#########abba##abba#########..",
    "..#########aaaa##aaaa#########..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "..############################..",
    "................................",
    "................................",
};

}  // namespace

QIcon tavreloIcon() { return QIcon(QPixmap::fromImage(QImage(iconPixels))); }
