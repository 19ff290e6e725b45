/*
 * Records the messages that reach windows of two test classes and compares the record with a table
 * of expectations. Recorders stack: each constructor installs itself as current and the destructor
 * restores the previous one. Both window procedures append to whichever recorder is current before
 * handing the message to DefWindowProcA. check walks the expected table and the record with one
 * cursor each and, on the first mismatch, prints both lists side by side.
 */
#include "win/MessageRecorder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace win {

namespace {

// Innermost live recorder; while it is null the procedures still forward to DefWindowProcA but
// record nothing.
MessageRecorder* g_recorder = nullptr;

LRESULT recordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (g_recorder) g_recorder->record(h, m, w, l, false);
    return DefWindowProcA(h, m, w, l);
}

// Same as recordingProc, except each record is marked as arriving at the parent, which kParent in
// an expectation must match.
LRESULT recordingParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (g_recorder) g_recorder->record(h, m, w, l, true);
    return DefWindowProcA(h, m, w, l);
}

}  // namespace

MessageRecorder::MessageRecorder() : previous_(g_recorder) { g_recorder = this; }
MessageRecorder::~MessageRecorder() { g_recorder = previous_; }
MessageRecorder* MessageRecorder::current() { return g_recorder; }

void MessageRecorder::registerClasses() {
    // The static flag registers the two classes once per process; both share one WNDCLASSA with 4
    // bytes of extra window data, changing only the procedure and the name.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = recordingProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "RecorderWindow";
    RegisterClassA(&wc);
    wc.lpfnWndProc = recordingParentProc;
    wc.lpszClassName = "RecorderParent";
    RegisterClassA(&wc);
}

void MessageRecorder::record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool parent) {
    // With a filter set, other messages are dropped at recording time, so check never sees them.
    if (!only_.empty() && std::find(only_.begin(), only_.end(), message) == only_.end()) return;
    messages_.push_back({window, message, wParam, lParam, parent});
}

// Returns null for messages outside this list, and check then prints the number in hex instead,
// such as 0x0401.
const char* MessageRecorder::nameOf(UINT m) {
    switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SETREDRAW: return "WM_SETREDRAW";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_GETMINMAXINFO: return "WM_GETMINMAXINFO";
    case WM_SETFONT: return "WM_SETFONT";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_VSCROLL: return "WM_VSCROLL";
    case WM_HSCROLL: return "WM_HSCROLL";
    case WM_PARENTNOTIFY: return "WM_PARENTNOTIFY";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    default: return nullptr;
    }
}

std::string MessageRecorder::check(std::span<const ExpectedMessage> expected, const std::string& context,
                                   const std::map<HWND, std::string>& names) const {
    auto nameOfWindow = [&](HWND h) {
        auto it = names.find(h);
        return it != names.end() ? it->second : std::to_string(h);
    };
    auto nameText = [](UINT m) {
        if (const char* name = nameOf(m)) return std::string(name);
        char b[16];
        std::snprintf(b, sizeof b, "0x%04X", m);
        return std::string(b);
    };
    auto describeExpected = [&](const ExpectedMessage& e) {
        std::string s = nameText(e.message);
        if (e.flags & kParent) s += " (parent)";
        if (e.window != nullptr) s += std::string(" @") + e.window;
        if (e.flags & kPosted) s += " posted";
        if (e.flags & kOptional) s += " optional";
        if (e.flags & kWParam) s += " w=" + std::to_string(e.wParam);
        if (e.flags & kLParam) s += " l=" + std::to_string(e.lParam);
        return s;
    };
    auto describeActual = [&](const RecordedMessage& r) {
        std::string s = nameText(r.message);
        if (r.parent) s += " (parent)";
        s += " @" + nameOfWindow(r.window);
        s += " w=" + std::to_string(r.wParam) + " l=" + std::to_string(r.lParam);
        return s;
    };
    // The window is compared by name through names, and a handle without a name compares as its
    // decimal number. The parent flag must agree both ways, and wParam and lParam count only when
    // their flags are set.
    auto matches = [&](const ExpectedMessage& e, const RecordedMessage& r) {
        if (e.message != r.message) return false;
        if (e.window != nullptr && nameOfWindow(r.window) != e.window) return false;
        if (((e.flags & kParent) != 0) != r.parent) return false;
        if ((e.flags & kWParam) && e.wParam != r.wParam) return false;
        if ((e.flags & kLParam) && e.lParam != r.lParam) return false;
        return true;
    };
    std::size_t i = 0, j = 0;
    bool ok = true;
    // Greedy walk without backtracking: with expected [A, B optional, C] and actual [A, C], A
    // matches (1,1), B fails against C and is skipped (2,1), C matches (3,2) and both lists are
    // used up. An optional entry that matches is always consumed, and any actual message left
    // after the table ends fails the check.
    while (i < expected.size() || j < messages_.size()) {
        if (i < expected.size() && j < messages_.size() && matches(expected[i], messages_[j])) {
            ++i;
            ++j;
        } else if (i < expected.size() && (expected[i].flags & kOptional)) {
            ++i;
        } else {
            ok = false;
            break;
        }
    }
    if (ok) return "";
    std::ostringstream out;
    out << context << ": message sequence differs at expected #" << i << ", actual #" << j << "\n";
    // Rows pair entries by position, not by match; the rows at the two stop positions get a
    // leading marker, and the expected column is padded to 40 characters, or by one space when
    // longer.
    const std::size_t rows = std::max(expected.size(), messages_.size());
    for (std::size_t k = 0; k < rows; ++k) {
        std::string e = k < expected.size() ? describeExpected(expected[k]) : "";
        std::string a = k < messages_.size() ? describeActual(messages_[k]) : "";
        out << (k == i || k == j ? "> " : "  ") << e << std::string(e.size() < 40 ? 40 - e.size() : 1, ' ') << a << "\n";
    }
    return out.str();
}

}  // namespace win
