#pragma once
// The main window: the user's choice of tests, passes and log file, and the
// Run Test button that checks them, finds the test disc and hands over to the
// results window.

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace spindrel {

struct AppState;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(AppState& state, QWidget* parent = nullptr);

    // The window's creation handler (caption, read-ahead rule).
    void FormCreate();
    // Run Test.
    void Button1Click();

    QGroupBox* GroupBox1;
    QCheckBox* cb16k;
    QCheckBox* cb2k;
    QCheckBox* cbrand;
    QCheckBox* cbfull;
    QCheckBox* cbburst;
    QCheckBox* cb4x;
    QCheckBox* cb8x;
    QCheckBox* cb12x;
    QCheckBox* cbauto;
    QCheckBox* cbuser;
    QLineEdit* edituser;
    QLabel* Label2;
    QPushButton* Button1;
    QLabel* Label1;
    QLineEdit* editlog;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* editpass;
    QLabel* Label5;

protected:
    // Closing the main window ends the program.
    void closeEvent(QCloseEvent* event) override;

private:
    void cb2kClick();
    void cbburstClick();
    void cbautoClick();
    void cbuserClick();
    bool readAheadActive() const;
    void ShowError(const char* text);
    void ShowDiscMessage(const char* text);

    AppState& state_;
};

}  // namespace spindrel
