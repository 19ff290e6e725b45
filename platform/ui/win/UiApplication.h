#pragma once
// The layer needs a QApplication before it creates its first widget. Programs
// that make their own (the Qt-based ones) keep theirs; libraries loaded by a
// host without one get one made here on first use.

namespace win {

// Makes sure a QApplication exists; returns false only when Qt cannot start.
bool ensureUiApplication();

}  // namespace win
