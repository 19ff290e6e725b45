/*
 * Builds a fixed-size modal dialog with three labelled edits for the drive, its controller and the
 * computer. The dialog only closes through its Ok button, or Enter, since that button is the
 * default. reject, Escape and close requests are all swallowed. After ShowModal returns,
 * testerTexts gives the three texts converted from UTF-8 to the system's single-byte code page.
 */
#include "Unit4/TForm4.h"

#include "ustart/UiMetrics.h"

#include "win/Codepage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace spindrel {

namespace {

constexpr int kClientWidth = 395;
constexpr int kClientHeight = 158;
constexpr int kLeft = 5;
constexpr int kEditWidth = 385;
constexpr int kEditHeight = 21;

}  // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Enter Information for Log File or Results Printout"));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    // Each label is placed at its top edge and then sized to fit its text. Each edit gets a fixed
    // 385 by 21 box at the same left margin.
    auto label = [this](const char* name, const char* text, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->move(kLeft, top);
        l->adjustSize();
        return l;
    };
    auto edit = [this](const char* name, int top) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(kLeft, top, kEditWidth, kEditHeight);
        return e;
    };
    Label1 = label("Label1", "CD-ROM manufactuer and model", 8);
    Edit1 = edit("Edit1", 24);
    Label2 = label("Label2", "CD-ROM controller manufactuer, model and bus (PCI, VLB, ISA, EISA, MCA)", 48);
    Edit2 = edit("Edit2", 64);
    Label3 = label("Label3", "Computer manufactuer, CPU type and CPU speed", 88);
    Edit3 = edit("Edit3", 104);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Centred horizontally: (395 - 75) / 2 = 160.
    Button1->setGeometry((kClientWidth - 75) / 2, 128, 75, 25);
    // As the default button, it is pressed by Enter in any edit, which is the other way to accept
    // the form.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    // The tab order runs down the form and ends on Ok, so tabbing from the last edit reaches the
    // button.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Button1);
    CenterOnScreen(*this);
}

std::array<std::string, 3> TForm4::testerTexts() const
{
    // The order matches the ReportContext tester array: drive, controller, computer.
    return {win::utf8ToAnsi(Edit1->text().toStdString()), win::utf8ToAnsi(Edit2->text().toStdString()),
            win::utf8ToAnsi(Edit3->text().toStdString())};
}

void TForm4::ShowModal()
{
    Edit1->setFocus();
    // exec blocks until Button1Click calls done, because every other way of ending the dialog is
    // ignored.
    exec();
}

void TForm4::Button1Click()
{
    done(QDialog::Accepted);
}

void TForm4::reject()
{
    // Escape and the window manager's close request end a dialog through
    // here; only the window's own buttons may end this one.
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // There is no way to cancel the form: Escape does nothing.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when the title bar or window manager asks it to
    // close.
    event->ignore();
}

}  // namespace spindrel
