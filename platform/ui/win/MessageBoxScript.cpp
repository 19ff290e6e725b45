#include "win/MessageBoxScript.h"

#include <algorithm>

namespace win {

namespace {
MessageBoxScript* g_current = nullptr;
}

MessageBoxScript::MessageBoxScript() : previous_(g_current) { g_current = this; }

MessageBoxScript::~MessageBoxScript() { g_current = previous_; }

MessageBoxScript& MessageBoxScript::answer(int buttonId) {
    answers_.push_back(buttonId);
    return *this;
}

MessageBoxScript* MessageBoxScript::current() { return g_current; }

int MessageBoxScript::respond(MessageBoxRecord record) {
    if (answers_.empty()) {
        record.result = record.defaultButton;
        record.answeredByDefault = true;
    } else {
        int wanted = answers_.front();
        answers_.pop_front();
        if (std::find(record.buttons.begin(), record.buttons.end(), wanted) != record.buttons.end()) {
            record.result = wanted;
        } else {
            // A person cannot press a button the box does not have; the box
            // keeps its default and the record shows the script was wrong.
            record.result = record.defaultButton;
            record.answerRejected = true;
        }
    }
    shown_.push_back(record);
    return shown_.back().result;
}

}  // namespace win
