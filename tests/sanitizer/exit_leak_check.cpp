// Linked into every program of the sanitizer build (tools/sanitize.sh), and
// only there: the leak check at exit, judged by who made the leaked memory.
//
// LeakSanitizer's own check at exit fails the run for any leak it is not
// told to ignore, and its suppressions can only name libraries (or
// functions) found anywhere in a leak's stack. System libraries under Qt
// (D-Bus, XKB, Wayland, Mesa's drivers) keep memory until exit and change
// what they keep with every point release, which turned the suite red each
// time until one more name was added. Instead, this check runs LSan itself
// at exit and reads every leak's stack:
//
//  - a leak is the program's own, and fails the run, when the allocator was
//    called from the program's executable (its code, or library templates
//    compiled into it), or when the stack passes through the program's own
//    sources other than its entry (main() and the start-up it hands the
//    window to, which every allocation made while the window opens or the
//    event loop runs passes through);
//  - any other leak was made and dropped inside system libraries: it is
//    listed by the library that allocated it, and the exit code stays the
//    program's.
//
// dlclose() does nothing here: a library that a driver or a plugin unloads
// before exit would leave frames of an unknown module, which neither the
// suppressions nor this check could name.

#include <sanitizer/lsan_interface.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" {

// Keeps every module mapped until exit, for the stacks' sake. The loader
// still runs the module's destructors, at exit instead.
int dlclose(void *)
{
    return 0;
}

// This file's check replaces the runtime's own, which would report the same
// leaks again and end the program however they are judged.
const char *__lsan_default_options()
{
    return "leak_check_at_exit=0";
}

}  // extern "C"

namespace {

// The program's entry, as its sources are named in the debug information
// (relative to the build folder, cmake/debug_symbols.cmake).
constexpr std::string_view entrySources[] = {"app/main.cpp", "app/desktop/startup.cpp"};

struct Frame {
    void *pc = nullptr;
    std::string source;  // empty when the frame has no line information
};

struct Leak {
    std::string header;  // "Direct leak of 128 byte(s) in 1 object(s) allocated from:"
    unsigned long bytes = 0;
    std::vector<Frame> frames;
};

bool inExecutable(void *pc, std::string *module)
{
    // The loader's handle of the program itself is its link map.
    static void *const program = dlopen(nullptr, RTLD_NOW);
    Dl_info info{};
    void *map = nullptr;
    // The return address points after the call; the call itself is one
    // byte back, in the same function even for a call that ends one.
    if (dladdr1(static_cast<char *>(pc) - 1, &info, &map, RTLD_DL_LINKMAP) == 0) {
        if (module)
            *module = "(unknown module)";
        return false;
    }
    if (module && info.dli_fname) {
        const char *slash = std::strrchr(info.dli_fname, '/');
        *module = slash ? slash + 1 : info.dli_fname;
    }
    return map == program;
}

bool isRuntimeFrame(void *pc)
{
    Dl_info info{};
    if (dladdr(static_cast<char *>(pc) - 1, &info) == 0 || info.dli_fname == nullptr)
        return false;
    std::string_view name = info.dli_fname;
    return name.find("libasan.so") != name.npos || name.find("libubsan.so") != name.npos
           || name.find("liblsan.so") != name.npos;
}

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The program's own sources: neither a system header compiled into it
// (std::function's glue, say) nor the entry.
bool isOwnSource(const std::string &source)
{
    if (source.empty() || source.front() == '/')
        return false;
    for (std::string_view entry : entrySources)
        if (endsWith(source, entry))
            return false;
    return true;
}

// "    #3 0x7f... in name file.cpp:12:3" or "    #1 0x7f...  (module+0x1f)":
// the address, and the source file when the last word names one.
bool parseFrame(const std::string &line, Frame *frame)
{
    std::size_t hash = line.find_first_not_of(' ');
    if (hash == line.npos || line[hash] != '#')
        return false;
    std::size_t at = line.find(" 0x", hash);
    if (at == line.npos)
        return false;
    frame->pc = reinterpret_cast<void *>(std::strtoull(line.c_str() + at + 1, nullptr, 16));
    std::size_t last = line.find_last_of(' ');
    std::string word = line.substr(last + 1);
    frame->source.clear();
    if (!word.empty() && word.front() != '(' && line.find(" in ", at) != line.npos && last > at + 3) {
        // file:line or file:line:column
        std::size_t colon = word.find(':');
        if (colon != word.npos && colon > 0)
            frame->source = word.substr(0, colon);
    }
    return true;
}

std::vector<Leak> parseReport(const std::string &report)
{
    std::vector<Leak> leaks;
    std::istringstream lines(report);
    std::string line;
    Leak *current = nullptr;
    while (std::getline(lines, line)) {
        if (line.rfind("Direct leak of ", 0) == 0 || line.rfind("Indirect leak of ", 0) == 0) {
            leaks.emplace_back();
            current = &leaks.back();
            current->header = line;
            current->bytes = std::strtoul(line.c_str() + line.find(" of ") + 4, nullptr, 10);
            continue;
        }
        Frame frame;
        if (current && parseFrame(line, &frame))
            current->frames.push_back(frame);
        else if (line.empty())
            current = nullptr;
    }
    return leaks;
}

// Whose the leak is, and the module that called the allocator.
bool isProgramsOwn(const Leak &leak, std::string *allocator)
{
    bool first = true;
    for (const Frame &frame : leak.frames) {
        if (isRuntimeFrame(frame.pc))
            continue;
        bool executable = inExecutable(frame.pc, first ? allocator : nullptr);
        if (first && executable)
            return true;
        first = false;
        if (executable && isOwnSource(frame.source))
            return true;
    }
    // A stack of the runtime's frames alone names no culprit: the program's
    // to answer for.
    return first;
}

void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        ssize_t n = write(fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void checkLeaksAtExit()
{
    // LSan writes its report to stderr: catch it in a file of its own.
    int capture = memfd_create("lsan-report", MFD_CLOEXEC);
    int saved = dup(STDERR_FILENO);
    if (capture < 0 || saved < 0) {
        if (__lsan_do_recoverable_leak_check() != 0)
            _exit(1);
        return;
    }
    std::fflush(stderr);
    dup2(capture, STDERR_FILENO);
    int leaked = __lsan_do_recoverable_leak_check();
    dup2(saved, STDERR_FILENO);
    close(saved);
    if (leaked == 0) {
        close(capture);
        return;
    }
    std::string report;
    char buffer[4096];
    lseek(capture, 0, SEEK_SET);
    for (ssize_t n; (n = read(capture, buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    close(capture);

    std::vector<Leak> leaks = parseReport(report);
    bool own = leaks.empty();  // a report this file cannot read fails the run
    std::map<std::string, unsigned long> systemBytes;
    for (const Leak &leak : leaks) {
        std::string allocator;
        if (isProgramsOwn(leak, &allocator))
            own = true;
        else
            systemBytes[allocator] += leak.bytes;
    }
    if (own) {
        writeAll(STDERR_FILENO, report);
        writeAll(STDERR_FILENO, "LeakSanitizer: the program's own memory leaked (above): failing\n");
        _exit(1);
    }
    std::string note = "LeakSanitizer: memory kept until exit by system libraries, not the program's:";
    for (const auto &[module, bytes] : systemBytes)
        note += " " + module + " (" + std::to_string(bytes) + " bytes)";
    note += "\n";
    writeAll(STDERR_FILENO, note);
}

// Registered before main(): what the program and Qt register later (their
// statics' destructors) runs before the check.
[[maybe_unused]] const bool registered = std::atexit(checkLeaksAtExit) == 0;

}  // namespace
