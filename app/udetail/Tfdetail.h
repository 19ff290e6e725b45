#pragma once
// The details window: the test details report as a scrollable list of lines.

#include <QDialog>

#include <string>

class QListWidget;
class QPushButton;

namespace spindrel {

class Tfdetail : public QDialog {
    Q_OBJECT
public:
    explicit Tfdetail(QWidget* parent = nullptr);

    // The details list sink: one report line as a new last item.
    void AddLine(const std::string& ansiLine);
    void ShowModal();

    QListWidget* lb;
    QPushButton* Ok;

private:
    void OkClick();
};

}  // namespace spindrel
