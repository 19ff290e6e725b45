/*
 * ItemList keeps the items, the selection and the top index that list boxes and combo boxes share.
 * handleListMessage maps either family's item messages onto it, choosing the LB_ or CB_ code
 * through pick. It returns false for anything it does not handle, so the caller's window procedure
 * can deal with the message. The callers read the result only when it returns true.
 */
#include "win/ListControls.h"

#include <cstring>

#include "win/Codepage.h"
#include "win/UserConstants.h"

namespace win {

namespace {
bool lessNoCase(const std::string& a, const std::string& b) { return ansiUpper(a) < ansiUpper(b); }
}  // namespace

int ItemList::add(const std::string& text) {
    if (!sorted) {
        items.push_back({text, 0});
        return static_cast<int>(items.size()) - 1;
    }
    // upper_bound places a new string after existing strings that compare equal ignoring case. The
    // selection index moves down when the insertion is at or before it.
    auto it = std::upper_bound(items.begin(), items.end(), text,
                               [](const std::string& t, const ListItem& i) { return lessNoCase(t, i.text); });
    const int index = static_cast<int>(it - items.begin());
    items.insert(it, {text, 0});
    if (current >= index) ++current;
    return index;
}

int ItemList::insert(int index, const std::string& text) {
    // An index of -1 or one past the end appends the item.
    if (index < 0 || index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
    items.insert(items.begin() + index, {text, 0});
    if (current >= index) ++current;
    return index;
}

int ItemList::find(const std::string& prefix, int after, bool exact) const {
    const int n = static_cast<int>(items.size());
    const std::string want = ansiUpper(prefix);
    for (int k = 1; k <= n; ++k) {
        // The search starts just after `after` and wraps around, checking every item once. For
        // example, with n 5 and after 3, it checks 4, 0, 1, 2 and then 3. A negative `after`
        // starts at 0, and an empty list returns -1.
        const int i = ((after < 0 ? -1 : after) + k) % n;
        const std::string have = ansiUpper(items[static_cast<std::size_t>(i)].text);
        if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
    }
    return -1;
}

bool handleListMessage(ItemList& list, bool combo, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto pick = [combo](UINT lb, UINT cb) { return combo ? cb : lb; };
    const LRESULT err = -1;
    const int n = static_cast<int>(list.items.size());
    const int index = static_cast<int>(static_cast<INT>(wParam));
    const char* text = reinterpret_cast<const char*>(lParam);
    if (message == pick(LB_ADDSTRING, CB_ADDSTRING)) {
        *result = list.add(text != nullptr ? text : "");
    } else if (message == pick(LB_INSERTSTRING, CB_INSERTSTRING)) {
        *result = index > n ? err : list.insert(index, text != nullptr ? text : "");
    } else if (message == pick(LB_DELETESTRING, CB_DELETESTRING)) {
        if (index < 0 || index >= n) {
            *result = err;
        } else {
            list.items.erase(list.items.begin() + index);
            if (list.current == index) list.current = -1;
            else if (list.current > index) --list.current;
            *result = n - 1;
        }
    } else if (message == pick(LB_RESETCONTENT, CB_RESETCONTENT)) {
        list.items.clear();
        list.current = -1;
        list.top = 0;
        *result = 0;
    } else if (message == pick(LB_GETCOUNT, CB_GETCOUNT)) {
        *result = n;
    } else if (message == pick(LB_GETTEXT, CB_GETLBTEXT)) {
        if (index < 0 || index >= n || lParam == 0) {
            *result = err;
        } else {
            const std::string& t = list.items[static_cast<std::size_t>(index)].text;
            // The copy includes the terminating NUL, so the caller's buffer must hold at least the
            // text length plus one byte.
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
            *result = static_cast<LRESULT>(t.size());
        }
    } else if (message == pick(LB_GETTEXTLEN, CB_GETLBTEXTLEN)) {
        *result = index < 0 || index >= n ? err : static_cast<LRESULT>(list.items[static_cast<std::size_t>(index)].text.size());
    } else if (message == pick(LB_GETITEMDATA, CB_GETITEMDATA)) {
        *result = index < 0 || index >= n ? err : list.items[static_cast<std::size_t>(index)].data;
    } else if (message == pick(LB_SETITEMDATA, CB_SETITEMDATA)) {
        if (index < 0 || index >= n) *result = err;
        else {
            list.items[static_cast<std::size_t>(index)].data = lParam;
            *result = 0;
        }
    } else if (message == pick(LB_FINDSTRING, CB_FINDSTRING) || message == pick(LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT)) {
        *result = n == 0 || text == nullptr ? err : list.find(text, index, message == pick(LB_FINDSTRINGEXACT, CB_FINDSTRINGEXACT));
    } else if (message == pick(LB_GETCURSEL, CB_GETCURSEL)) {
        *result = list.current;
    } else {
        // Messages that are not item messages are left to the control's own handling.
        return false;
    }
    return true;
}

}  // namespace win
