/*
 * Turns a message-box type word into a button set, a default button and an Escape answer. It then
 * either hands a record of the box to the installed MessageBoxScript or builds and runs a modal Qt
 * dialog. MessageBoxA and ShowMessageBox both end in messageBox, which chooses between the two
 * paths, so scripted and shown boxes agree on their buttons and default. The result is the id of
 * the button that ended the box, or 0 when showDialog cannot get a UI application.
 */
#include "win/MessageBox.h"

#include <vector>

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "win/Codepage.h"
#include "win/MessageBoxScript.h"
#include "win/StockIcons.h"
#include "win/UiApplication.h"
#include "win/WindowLookup.h"

namespace win {

namespace {

struct ButtonSpec {
    int id;
    const char* label;
};

// Picks the buttons from the low four bits, left to right; MB_OK and any unlisted value (6 to 15)
// give a lone OK. An ampersand marks the following letter as the Qt mnemonic.
std::vector<ButtonSpec> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

// A default button number beyond the set falls back to the first button, as
// the classic boxes do.
int defaultIndex(UINT type, std::size_t count) {
    // Bits 8 to 11 give a zero-based index: MB_YESNO with MB_DEFBUTTON3 gives index 2 against a
    // count of 2, so the default falls back to Yes at index 0.
    std::size_t index = (type & MB_DEFMASK) >> 8;
    return index < count ? static_cast<int>(index) : 0;
}

// Escape and the close box answer Cancel where the box has one, OK for a
// lone OK button, and nothing for Yes/No and Abort/Retry/Ignore boxes.
std::optional<int> escapeAnswer(const std::vector<ButtonSpec>& buttons) {
    for (const auto& b : buttons)
        if (b.id == IDCANCEL) return IDCANCEL;
    if (buttons.size() == 1 && buttons[0].id == IDOK) return IDOK;
    return std::nullopt;
}

class MessageBoxDialog : public QDialog {
public:
    MessageBoxDialog(QWidget* owner, const std::vector<ButtonSpec>& buttons, std::optional<int> escape)
        : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                             (escape ? Qt::WindowCloseButtonHint : Qt::WindowType(0))),
          escape_(escape) {
        (void)buttons;
    }
    // Qt calls reject for Escape and the close box; ending with the escape answer, or ignoring the
    // request when there is none, keeps a Yes/No box open until a button is pressed.
    void reject() override {
        if (escape_) done(*escape_);
    }

private:
    std::optional<int> escape_;
};

int showDialog(QWidget* owner, const std::string& text, const std::string& caption, UINT type,
               std::optional<QPoint> topLeft) {
    // Without a UI application no dialog can exist, and 0 is returned, which is no button id.
    if (!ensureUiApplication()) return 0;
    const auto buttons = buttonsOf(type);
    const int def = defaultIndex(type, buttons.size());
    MessageBoxDialog dialog(owner, buttons, escapeAnswer(buttons));
    dialog.setObjectName("MessageBox");
    dialog.setWindowTitle(QString::fromStdString(ansiToUtf8(caption)));
    dialog.setModal(true);
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    dialog.setFont(font);
    dialog.setStyleSheet("QDialog { background: #c0c0c0; }");

    auto* outer = new QVBoxLayout(&dialog);  // owned by the dialog
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    if ((type & MB_ICONMASK) != 0) {
        auto* icon = new QLabel(&dialog);
        icon->setObjectName("icon");
        icon->setPixmap(QPixmap::fromImage(stockIconImage(type & MB_ICONMASK)));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(QString::fromStdString(ansiToUtf8(text)), &dialog);
    label->setObjectName("text");
    // Plain text keeps the caller's text from being read as rich text, and without word wrap a
    // long line widens the box instead of breaking.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    top->addWidget(label, 1, Qt::AlignVCenter);
    outer->addLayout(top);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(buttons[i].label, &dialog);
        // Object names such as button6 for Yes let a button be found by its id.
        button->setObjectName(QString("button%1").arg(buttons[i].id));
        button->setFixedSize(75, 23);
        const int id = buttons[i].id;
        // The lambda captures the dialog by reference, which holds because exec below blocks until
        // done has ended it.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.done(id); });
        if (static_cast<int>(i) == def) {
            button->setDefault(true);
            button->setFocus();
        }
        row->addWidget(button);
    }
    row->addStretch(1);
    outer->addLayout(row);
    dialog.adjustSize();

    // An explicit top-left wins, then centring on a visible owner's top-level frame, then centring
    // on the primary screen; with none of these the dialog stays where Qt puts it.
    if (topLeft) {
        dialog.move(*topLeft);
    } else if (owner != nullptr && owner->isVisible()) {
        const QRect o = owner->window()->frameGeometry();
        dialog.move(o.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        dialog.move(screen->geometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    return dialog.exec();
}

int messageBox(HWND owner, QWidget* ownerWidget, const std::string& text, const std::string& caption,
               UINT type, std::optional<QPoint> topLeft) {
    if (MessageBoxScript* script = MessageBoxScript::current()) {
        MessageBoxRecord record;
        record.caption = caption;
        record.text = text;
        record.type = type;
        record.icon = type & MB_ICONMASK;
        const auto buttons = buttonsOf(type);
        for (const auto& b : buttons) record.buttons.push_back(b.id);
        // The default id is derived exactly as showDialog derives it, so a script that runs out of
        // answers presses the same button a person would see as default.
        record.defaultButton = buttons[static_cast<std::size_t>(defaultIndex(type, buttons.size()))].id;
        record.owner = owner;
        record.ownerWidget = ownerWidget;
        record.topLeft = topLeft;
        return script->respond(std::move(record));
    }
    return showDialog(ownerWidget, text, caption, type, topLeft);
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string t = text != nullptr ? text : "";
    const std::string c = caption != nullptr ? caption : "Error";
    QWidget* widget = owner != 0 ? widgetForWindow(owner) : nullptr;
    // The disabler lives until messageBox returns, on the scripted path as well as the shown one.
    WindowDisabler disabled(owner);
    return messageBox(owner, widget, t, c, type, std::nullopt);
}

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, UINT type,
                   std::optional<QPoint> topLeft) {
    return messageBox(0, owner, text, caption, type, topLeft);
}

}  // namespace win
