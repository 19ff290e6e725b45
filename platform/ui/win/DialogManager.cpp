// Creating dialogs from templates, the default dialog procedure and the
// modal loop.
#include <cstring>

#include "win/Codepage.h"
#include "win/DialogState.h"
#include "win/DialogTemplate.h"
#include "win/Gdi.h"
#include "win/MessageBox.h"
#include "win/PointerTable.h"
#include <optional>
#include "win/GdiObjects.h"
#include "win/NonClient.h"
#include "win/Resources.h"
#include "win/Utf16.h"
#include "win/WindowInternals.h"
#include "win/WindowLookup.h"

namespace win {

// Only a font created for DS_SETFONT is deleted; the stock SYSTEM_FONT is left alone.
DialogState::~DialogState() {
    if (ownsFont && font != 0) DeleteObject(font);
}

// Gives null for an unknown handle, or for a window that has no DialogState attached. That
// includes the whole of createDialog's CreateWindowExA call, since the state is attached only
// afterwards.
DialogState* DialogState::of(HWND dialog) {
    auto w = WindowManager::instance().find(dialog);
    return w ? dynamic_cast<DialogState*>(w->dialog.get()) : nullptr;
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is taken in 64 bits, so it cannot overflow int. Example: MulDiv(8, 96, 72) gives
    // (768 + 36) / 72 = 11, and MulDiv(-3, 1, 2) gives -((3 + 1) / 2) = -2.
    const long long p = static_cast<long long>(number) * numerator;
    // Rounds half away from zero.
    long long q = (std::llabs(p) + std::llabs(static_cast<long long>(denominator)) / 2) / std::llabs(static_cast<long long>(denominator));
    if ((p < 0) != (denominator < 0)) q = -q;
    return static_cast<int>(q);
}

namespace {

// Dialog base units of a font: the average width of the alphabet and the
// character height.
void baseUnitsOf(HFONT font, int* cx, int* cy) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, font);
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    // The extent of all 52 letters divided by 26 is twice the average width; adding 1 and halving
    // rounds that average. Example: an extent of 364 gives (14 + 1) / 2 = 7.
    GetTextExtentPoint32A(dc, alphabet, 52, &size);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    DeleteDC(dc);
    *cx = (size.cx / 26 + 1) / 2;
    *cy = tm.tmHeight;
}

// True for both default and plain push buttons.
bool isPushButton(HWND h) {
    const LRESULT code = SendMessageA(h, WM_GETDLGCODE, 0, 0);
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND defaultButton(HWND dialog) {
    const LRESULT r = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<std::uintptr_t>(r)) != DC_HASDEFID) return 0;
    return GetDlgItem(dialog, LOWORD(static_cast<std::uintptr_t>(r)));
}

// The default look follows the focus among push buttons and returns to the
// dialog's default button when the focus leaves them.
void updateDefaultLook(HWND dialog, HWND focus) {
    HWND def = defaultButton(dialog);
    auto w = WindowManager::instance().find(dialog);
    if (!w) return;
    const bool focusIsPush = focus != 0 && isPushButton(focus);
    // Only direct children are visited. A button's style changes only when its current look
    // differs from the wanted one. Example: moving the focus to Cancel makes Cancel default and OK
    // plain; moving it on to an edit field makes the default-id button default again.
    for (HWND c : w->children) {
        if (!isPushButton(c)) continue;
        const bool shouldBeDefault = focusIsPush ? c == focus : c == def;
        const bool isDefault = (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
        if (shouldBeDefault != isDefault)
            SendMessageA(c, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

// Builds the window hidden, attaches its DialogState and creates the items. Only then does it send
// WM_INITDIALOG, set the focus and show the window. Returns 0 if the template fails to parse, if
// the window or a required control cannot be created, or if the procedure destroys the dialog.
HWND createDialog(HINSTANCE instance, std::span<const BYTE> bytes, HWND parent, DLGPROC proc, LPARAM param) {
    registerSystemClasses();
    auto t = DialogTemplate::parse(bytes);
    if (!t) return 0;
    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    if (t->style & DS_SETFONT) {
        LOGFONTA lf{};
        // A negative height asks for that character height in pixels, at a fixed 96 per inch: 8
        // points gives -11.
        lf.lfHeight = -MulDiv(t->pointSize, 96, 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        // lf was zeroed, so copying at most LF_FACESIZE - 1 bytes keeps the face name terminated.
        std::strncpy(lf.lfFaceName, utf16ToAnsi(t->face).c_str(), LF_FACESIZE - 1);
        state->font = CreateFontIndirectA(&lf);
        state->ownsFont = true;
    } else {
        state->font = GetStockObject(SYSTEM_FONT);
    }
    baseUnitsOf(state->font, &state->baseX, &state->baseY);
    const int bx = state->baseX, by = state->baseY;
    // Horizontal units are quarters of baseX and vertical units eighths of baseY. With baseX 7 and
    // baseY 16, a 200 by 100 template becomes 350 by 200 pixels.
    auto du = [&](int v, int base, int div) { return MulDiv(v, base, div); };

    RECT r{0, 0, du(t->cx, bx, 4), du(t->cy, by, 8)};
    DWORD style = t->style;
    const bool child = (style & WS_CHILD) != 0;
    if (!child && (style & DS_MODALFRAME)) style |= WS_DLGFRAME;
    // The template gives the client size. The frame makes the rectangle's left and top negative,
    // and adding them to the position puts the client area at the template's point.
    AdjustWindowRectEx(&r, style, FALSE, t->exStyle);
    int x = du(t->x, bx, 4) + r.left, y = du(t->y, by, 8) + r.top;
    const int width = r.right - r.left, height = r.bottom - r.top;
    // DS_ABSALIGN keeps the template position in screen coordinates.
    if (!child && parent != 0 && !(style & DS_ABSALIGN)) {
        // Popup dialogs count their position from the owner's client area.
        POINT o{0, 0};
        ClientToScreen(parent, &o);
        x += o.x;
        y += o.y;
    }
    // Centering on the whole screen replaces the computed position, owner offset included.
    if (style & DS_CENTER) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    std::string className = kDialogClassName;
    // An ordinal picks a predefined control class and a text name is used as given. An empty name
    // keeps kDialogClassName.
    if (t->className.isOrdinal) className = predefinedClassName(t->className.ordinal);
    else if (!t->className.text.empty()) className = utf16ToAnsi(t->className.text);
    const std::string title = utf16ToAnsi(t->title);
    // WS_VISIBLE is removed so nothing shows before the controls exist and WM_INITDIALOG has run.
    HWND h = CreateWindowExA(t->exStyle, className.c_str(), title.c_str(), style & ~WS_VISIBLE, x, y, width, height,
                             parent, 0, instance, reinterpret_cast<LPVOID>(param));
    if (h == 0) return 0;
    auto w = WindowManager::instance().find(h);
    // From here on DialogState::of finds the state, so DefDlgProcA sees the procedure and the
    // font.
    w->dialog = std::move(state);
    w->font = DialogState::of(h)->font;
    // The procedure's address in the window data, as 32-bit handle.
    if (w->extra.size() >= static_cast<std::size_t>(DLGWINDOWEXTRA))
        SetWindowLongA(h, DWL_DLGPROC, static_cast<LONG>(PointerTable::toHandle(reinterpret_cast<const void*>(proc))));
    if (t->style & DS_SETFONT) SendMessageA(h, WM_SETFONT, static_cast<WPARAM>(w->font), FALSE);

    for (const auto& item : t->items) {
        std::string cls = item.className.isOrdinal ? predefinedClassName(item.className.ordinal)
                                                   : utf16ToAnsi(item.className.text);
        // An ordinal title becomes "#" followed by its number, for example "#101".
        std::string text = item.title.isOrdinal ? "#" + std::to_string(item.title.ordinal) : utf16ToAnsi(item.title.text);
        RECT ir{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(h, &ir);
        DWORD istyle = item.style | WS_CHILD;
        DWORD iex = item.exStyle;
        // Bordered edit fields and lists get the sunken edge of the 3-D look.
        if ((ansiEqualNoCase(cls, "Edit") || ansiEqualNoCase(cls, "ListBox")) && (istyle & WS_BORDER)) {
            istyle &= ~WS_BORDER;
            iex |= WS_EX_CLIENTEDGE;
        }
        // An empty creation block is passed as a null pointer.
        const void* data = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND c = CreateWindowExA(iex, cls.c_str(), text.c_str(), istyle, ir.left, ir.top, ir.right - ir.left,
                                 ir.bottom - ir.top, h, static_cast<HMENU>(item.id), instance,
                                 const_cast<void*>(data));
        if (c == 0) {
            // Without DS_NOFAILCREATE, one failed control destroys the whole dialog.
            if (!(t->style & DS_NOFAILCREATE)) {
                DestroyWindow(h);
                return 0;
            }
            continue;
        }
        SendMessageA(c, WM_SETFONT, static_cast<WPARAM>(w->font), FALSE);
    }
    // The first tab stop is passed as WM_INITDIALOG's wParam. A nonzero return from the procedure,
    // or having no procedure, puts the focus there.
    HWND first = GetNextDlgTabItem(h, 0, FALSE);
    auto* st = DialogState::of(h);
    const INT_PTR focusDefault = st->proc ? st->proc(h, WM_INITDIALOG, static_cast<WPARAM>(first), param) : TRUE;
    // The procedure may destroy the dialog during WM_INITDIALOG, after which h must not be used.
    if (!IsWindow(h)) return 0;
    if (focusDefault && first != 0) setDialogFocus(h, first);
    if (t->style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

// Empty when the RT_DIALOG resource is missing or cannot be locked; callers treat an empty span as
// failure.
std::span<const BYTE> templateBytes(HINSTANCE instance, LPCSTR name) {
    HRSRC r = FindResourceA(instance, name, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(RT_DIALOG)));
    if (r == 0) return {};
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(instance, r)));
    return p != nullptr ? std::span<const BYTE>(p, SizeofResource(instance, r)) : std::span<const BYTE>{};
}

// A template given by address has no size: it is read as far as it goes.
std::span<const BYTE> unboundedTemplate(const void* t) {
    return std::span<const BYTE>(static_cast<const BYTE*>(t), 1u << 20);
}

INT_PTR runModal(HWND h, HWND parent) {
    auto* st = DialogState::of(h);
    if (st == nullptr) return -1;
    st->modal = true;
    // The owner stays disabled while the optional holds the WindowDisabler; reset below ends that
    // before the dialog is destroyed.
    std::optional<WindowDisabler> disabled;
    disabled.emplace(parent);
    // If EndDialog ran during WM_INITDIALOG, the dialog is never shown.
    if (!st->ended) {
        ShowWindow(h, SW_SHOW);
        UpdateWindow(h);
    }
    // The state is read again each turn, since a dispatched message may end or destroy the dialog.
    while (IsWindow(h) && !DialogState::of(h)->ended) {
        MSG m;
        if (!GetMessageA(&m, 0, 0, 0)) {
            // WM_QUIT ends the dialog and goes on to the outer loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // For the dialog and its children IsDialogMessageA dispatches the message itself; only
        // other windows' messages fall through to here.
        if (!IsDialogMessageA(h, &m)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    INT_PTR result = -1;
    // A destroyed window has no state left, so -1 is returned.
    if (auto* s = DialogState::of(h)) result = s->result;
    // The owner comes back before the dialog goes, so that it is activated.
    disabled.reset();
    if (IsWindow(h)) DestroyWindow(h);
    if (parent != 0 && IsWindow(parent)) SetActiveWindow(parent);
    return result;
}

}  // namespace

HWND CreateDialogIndirectParamA(HINSTANCE instance, const void* t, HWND parent, DLGPROC proc, LPARAM param) {
    if (t == nullptr) return 0;
    return createDialog(instance, unboundedTemplate(t), parent, proc, param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    auto bytes = templateBytes(instance, name);
    return bytes.empty() ? 0 : createDialog(instance, bytes, parent, proc, param);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* t, HWND parent, DLGPROC proc, LPARAM param) {
    HWND h = CreateDialogIndirectParamA(instance, t, parent, proc, param);
    return h == 0 ? -1 : runModal(h, parent);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    auto bytes = templateBytes(instance, name);
    if (bytes.empty()) return -1;
    HWND h = createDialog(instance, bytes, parent, proc, param);
    return h == 0 ? -1 : runModal(h, parent);
}

// Returns FALSE if h has no DialogState.
BOOL EndDialog(HWND h, INT_PTR result) {
    auto* st = DialogState::of(h);
    if (st == nullptr) return FALSE;
    st->ended = true;
    st->result = result;
    ShowWindow(h, SW_HIDE);
    // The modal loop looks at the flag after each message; this one wakes it
    // when the dialog was ended from outside a message.
    PostMessageA(h, WM_NULL, 0, 0);
    return TRUE;
}

void setDialogFocus(HWND dialog, HWND control) {
    if (control == 0) return;
    // A control reporting DLGC_HASSETSEL gets all its text selected. The control is remembered so
    // that activation and WM_SETFOCUS can bring the focus back to it.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    updateDefaultLook(dialog, control);
    if (auto* st = DialogState::of(dialog)) st->savedFocus = control;
}

// The dialog procedure sees each message first. The handling below runs only when the procedure
// returns zero or there is no procedure.
LRESULT DefDlgProcA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* st = DialogState::of(h);
    if (st != nullptr && st->proc != nullptr) {
        auto w = WindowManager::instance().find(h);
        // DWL_MSGRESULT is cleared so that a procedure which handles a message without setting it
        // yields 0, not an older value.
        if (w && w->extra.size() >= 4) SetWindowLongA(h, DWL_MSGRESULT, 0);
        const INT_PTR handled = st->proc(h, message, wParam, lParam);
        if (!IsWindow(h)) return handled;
        if (handled) {
            switch (message) {
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
            // For these messages the return value itself is the answer: a brush, or the focus
            // flag. For all others a nonzero return means only "handled", and DWL_MSGRESULT holds
            // the answer.
            case WM_INITDIALOG: return handled;
            default: return GetWindowLongA(h, DWL_MSGRESULT);
            }
        }
        st = DialogState::of(h);
        if (st == nullptr) return DefWindowProcA(h, message, wParam, lParam);
    }
    switch (message) {
    case WM_ERASEBKGND: {
        HDC dc = static_cast<HDC>(wParam);
        // Asking the dialog for WM_CTLCOLORDLG lets its procedure choose the background brush.
        // Returning 1 reports the background as erased.
        auto brush = static_cast<HBRUSH>(SendMessageA(h, WM_CTLCOLORDLG, wParam, static_cast<LPARAM>(h)));
        if (brush == 0) brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(dc, &rc, brush);
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(h, static_cast<WORD>(IDCANCEL));
        // Closing posts a click on IDCANCEL, which a disabled Cancel button blocks. Without a
        // Cancel button, IDCANCEL is still posted, with lParam 0.
        if (cancel == 0 || IsWindowEnabled(cancel))
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED), static_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFONT:
        if (st) st->font = static_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return st ? static_cast<LRESULT>(st->font) : 0;
    case DM_GETDEFID: {
        // An id set by DM_SETDEFID wins, and after setting 0 the dialog reports no default.
        // Otherwise the first child Button styled BS_DEFPUSHBUTTON is the default. The low word
        // holds the id and the high word holds DC_HASDEFID.
        if (st && st->hasDefId) return st->defId == 0 ? 0 : static_cast<LRESULT>(MAKELONG(st->defId, DC_HASDEFID));
        auto w = WindowManager::instance().find(h);
        if (!w) return 0;
        for (HWND c : w->children) {
            auto cw = WindowManager::instance().find(c);
            if (cw && ansiEqualNoCase(cw->cls->name, "Button") && (cw->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
                !st->hasDefId)
                return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(cw->id), DC_HASDEFID));
        }
        return 0;
    }
    case DM_SETDEFID:
        if (st) {
            st->defId = static_cast<WORD>(wParam);
            st->hasDefId = true;
            updateDefaultLook(h, GetFocus());
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero low word in lParam means wParam is the control itself. Otherwise a nonzero
        // wParam moves to the previous tab stop and zero moves to the next.
        HWND target = LOWORD(static_cast<std::uintptr_t>(lParam)) != 0
                          ? static_cast<HWND>(wParam)
                          : GetNextDlgTabItem(h, GetFocus(), wParam != 0 ? TRUE : FALSE);
        setDialogFocus(h, target);
        return 0;
    }
    case WM_ACTIVATE:
        // On deactivation the focused child is remembered. On activation, focus that is outside
        // the dialog moves back to that child, or the first tab stop, or else the dialog itself.
        if (st && LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f != 0 && IsChild(h, f)) st->savedFocus = f;
        } else if (st) {
            HWND f = GetFocus();
            if (f == 0 || (f != h && !IsChild(h, f))) {
                HWND target = st->savedFocus != 0 && IsWindow(st->savedFocus) ? st->savedFocus
                                                                                  : GetNextDlgTabItem(h, 0, FALSE);
                if (target != 0) setDialogFocus(h, target);
                else SetFocus(h);
            }
        }
        paintNonClient(h);
        return 0;
    case WM_SETFOCUS:
        if (st) {
            // The dialog passes the focus on rather than keeping it.
            HWND target = st->savedFocus != 0 && IsWindow(st->savedFocus) ? st->savedFocus : GetNextDlgTabItem(h, 0, FALSE);
            if (target != 0) setDialogFocus(h, target);
        }
        return 0;
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

// Returns FALSE only for messages aimed elsewhere. Every message for the dialog or its children is
// consumed here, either by the key handling or by dispatch.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (msg == nullptr || dialog == 0) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    // The target gets the message in lParam so it can claim keys: DLGC_WANTMESSAGE claims every
    // key, and the WANT flags claim Tab, arrows or Enter.
    const LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTMESSAGE)) {
        const UINT vk = static_cast<UINT>(msg->wParam);
        switch (vk) {
        case VK_TAB:
            if (!(code & DLGC_WANTTAB)) {
                const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                HWND next = GetNextDlgTabItem(dialog, GetFocus(), back ? TRUE : FALSE);
                // Tabbing into a radio group lands on its checked button.
                if (next != 0 && (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
                    // Walks the group forward until it finds a checked button or wraps around.
                    // With none checked, the first button reached keeps the focus.
                    for (HWND r = next;;) {
                        if (SendMessageA(r, BM_GETCHECK, 0, 0) == BST_CHECKED) { next = r; break; }
                        r = GetNextDlgGroupItem(dialog, r, FALSE);
                        if (r == next || r == 0) break;
                    }
                }
                setDialogFocus(dialog, next);
                return TRUE;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!(code & DLGC_WANTARROWS)) {
                // Left and Up move backward through the group, Right and Down forward. The arrow
                // key is consumed even when the focus does not move.
                HWND next = GetNextDlgGroupItem(dialog, GetFocus(), (vk == VK_LEFT || vk == VK_UP) ? TRUE : FALSE);
                if (next != 0 && next != GetFocus()) {
                    setDialogFocus(dialog, next);
                    const LRESULT nextCode = SendMessageA(next, WM_GETDLGCODE, 0, 0);
                    auto nw = WindowManager::instance().find(next);
                    // An auto radio button is clicked as it gains the focus, so the check follows
                    // the arrows.
                    if ((nextCode & DLGC_RADIOBUTTON) && nw && (nw->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessageA(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            break;
        case VK_RETURN:
            if (!(code & DLGC_WANTALLKEYS)) {
                HWND focus = GetFocus();
                HWND target = 0;
                WORD id = static_cast<WORD>(IDOK);
                // Enter presses the focused push button if there is one. Otherwise it presses the
                // default id, or IDOK when no default id exists.
                if (focus != 0 && IsChild(dialog, focus) && isPushButton(focus)) {
                    target = focus;
                    id = static_cast<WORD>(GetDlgCtrlID(focus));
                } else {
                    const LRESULT r = SendMessageA(dialog, DM_GETDEFID, 0, 0);
                    if (HIWORD(static_cast<std::uintptr_t>(r)) == DC_HASDEFID) id = LOWORD(static_cast<std::uintptr_t>(r));
                    target = GetDlgItem(dialog, id);
                }
                // A disabled target swallows the key. A missing target still gets WM_COMMAND, with
                // lParam 0.
                if (target != 0 && !IsWindowEnabled(target)) return TRUE;
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(target));
                return TRUE;
            }
            break;
        case VK_ESCAPE: {
            HWND cancel = GetDlgItem(dialog, static_cast<WORD>(IDCANCEL));
            // Escape sends an IDCANCEL click unless a Cancel button exists and is disabled.
            if (cancel != 0 && !IsWindowEnabled(cancel)) return TRUE;
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(IDCANCEL), BN_CLICKED), static_cast<LPARAM>(cancel));
            return TRUE;
        }
        default: break;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

}  // namespace win
