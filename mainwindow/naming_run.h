#pragma once
// The naming run behind the start button: names drawn one step at a time
// into the name list until fifty are listed or the user stops it.

namespace zelvo::mainwindow {

// The start button's click: starts a run when idle, and while one runs asks
// whether to stop it.
void startOrStopRun();

}  // namespace zelvo::mainwindow
