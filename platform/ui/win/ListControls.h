#pragma once
// The item list shared by list boxes and combo boxes.

#include <string>
#include <vector>

#include "win/WindowObject.h"

namespace win {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

struct ItemList : WindowExtension {
    std::vector<ListItem> items;
    int current = -1;
    int top = 0;
    bool sorted = false;

    // Adds in order, or in case-insensitive order when sorted; returns the index.
    int add(const std::string& text);
    int insert(int index, const std::string& text);
    int find(const std::string& prefix, int after, bool exact) const;
};

// Handles the messages both list kinds share (add, insert, delete, reset,
// count, text, item data, find); answers through result and returns true
// when the message was one of them. base is LB_ADDSTRING or CB_ADDSTRING and
// selects the numbering.
bool handleListMessage(ItemList& list, bool comboNumbers, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* result);

}  // namespace win
