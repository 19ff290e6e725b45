#pragma once
// Scripted answers for message boxes, for tests and unattended runs. While a
// script is installed no box is shown: each one is recorded and answered from
// the queue. A box that finds the queue empty answers its default button and
// its record says so, so that a forgotten answer never leaves a test waiting on
// a modal box.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>

#include "win/types.h"

class QWidget;

namespace win {

struct MessageBoxRecord {
    std::string caption;          // Windows-1252, as the caller gave it
    std::string text;             // Windows-1252
    UINT type = 0;                // the caller's full type flags
    UINT icon = 0;                // MB_ICON* part of the type, 0 for none
    std::vector<int> buttons;     // ids of the buttons, left to right
    int defaultButton = 0;        // id of the default button
    HWND owner = 0;               // owner window of this layer, 0 for none
    QWidget* ownerWidget = nullptr;
    std::optional<QPoint> topLeft;
    int result = 0;               // what the box returned
    bool answeredByDefault = false;  // the script had no answer left
    bool answerRejected = false;     // the scripted answer was no button of the box
};

class MessageBoxScript {
public:
    // Installs this script; the previous one (if any) comes back on destruction.
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript&) = delete;
    MessageBoxScript& operator=(const MessageBoxScript&) = delete;

    // Queues the id of the button that the next unanswered box presses.
    MessageBoxScript& answer(int buttonId);

    const std::vector<MessageBoxRecord>& shown() const { return shown_; }
    std::size_t pendingAnswers() const { return answers_.size(); }

    // The installed script, or null when boxes are shown to a person.
    static MessageBoxScript* current();

    // Called by the box service: records the box and returns its answer.
    int respond(MessageBoxRecord record);

private:
    std::deque<int> answers_;
    std::vector<MessageBoxRecord> shown_;
    MessageBoxScript* previous_ = nullptr;
};

}  // namespace win
