#pragma once
// The Qt widget that shows one window. It blits the window's pixels and turns
// Qt's mouse and keyboard events into the messages a person's action produces
// on the platform; it never decides behaviour itself.

#include <QWidget>

#include "win/types.h"

namespace win {

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(HWND window, QWidget* parent);
    HWND window() const { return window_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void postMouse(UINT message, QMouseEvent* event);
    void postKey(UINT message, QKeyEvent* event);
    HWND window_;
};

// The virtual key of a Qt key, 0 for keys the system's programs never see.
UINT virtualKeyOf(int qtKey);

}  // namespace win
