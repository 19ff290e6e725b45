#pragma once
// The layer needs a QApplication before it creates its first widget. Programs
// that make their own (the Qt-based ones) keep theirs; libraries loaded by a
// host without one get one made here on first use.

namespace win {

// Makes sure a QApplication exists; returns false only when Qt cannot start.
bool ensureUiApplication();

// Call before a program makes its own QApplication. Qt wants a private
// runtime folder (XDG_RUNTIME_DIR); a session without one (a service, CI, a
// container) gets a private folder in the temporary folder instead of a
// warning on standard error at every start.
void prepareUiEnvironment();

}  // namespace win
