#pragma once
// For tests: a window procedure that records every message it receives, and a
// checker that compares the record with a table of expected messages and
// prints both side by side when they differ.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "win/User.h"

namespace win {

// Flags of an expected message.
enum MessageFlags : unsigned {
    kSent = 0x1,      // arrived through SendMessage (the default)
    kPosted = 0x2,    // arrived through the queue
    kParent = 0x4,    // arrived at the parent of the recorded window
    kWParam = 0x8,    // wParam must match
    kLParam = 0x10,   // lParam must match
    kOptional = 0x20  // may be missing
};

struct ExpectedMessage {
    UINT message;
    unsigned flags = kSent;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* window = nullptr;  // name of the receiving window, checked when given
};

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool parent;  // recorded by the parent procedure
};

class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Registers "RecorderWindow" and "RecorderParent", whose procedures record
    // into the current recorder and then call DefWindowProcA.
    static void registerClasses();
    static MessageRecorder* current();
    static const char* nameOf(UINT message);

    void record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool parent);
    void clear() { messages_.clear(); }
    const std::vector<RecordedMessage>& messages() const { return messages_; }
    // Only these messages are recorded when the list is not empty.
    void only(std::vector<UINT> messages) { only_ = std::move(messages); }

    // "" when the record matches; otherwise a table of expected against actual.
    // names labels the windows for ExpectedMessage::window and the printout.
    std::string check(std::span<const ExpectedMessage> expected, const std::string& context,
                      const std::map<HWND, std::string>& names = {}) const;

private:
    std::vector<RecordedMessage> messages_;
    std::vector<UINT> only_;
    MessageRecorder* previous_;
};

}  // namespace win
