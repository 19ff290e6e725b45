#pragma once
// The tester information form: the drive, its controller and the computer,
// typed by the user for the log file and the printout.

#include <QDialog>

#include <array>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace spindrel {

class TForm4 : public QDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    // The three texts in the system's single-byte character set.
    std::array<std::string, 3> testerTexts() const;
    // Shows the form modally; whatever the edits hold is used.
    void ShowModal();

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QPushButton* Button1;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Button1Click();
};

}  // namespace spindrel
