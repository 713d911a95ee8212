#pragma once
// The message loop's parts that the rest of the host uses: the hidden message
// window, quit, the main thread, and the loops of modal windows. Internal to
// host/; the loop itself and the program's end are declared in runtime_host.h.
#include "host/values.h"

#include <functional>

namespace zelvo::host {

// The hidden message window that wakes the loop and carries other threads'
// work to the main thread. Creating it again keeps the one there is.
void createMessageWindow();
void destroyMessageWindow();

// Installs, once per process, the filter that offers input to the components
// that take pre-translation before it is dispatched.
void installPreTranslator();

// Posts the quit message (code) for the loop.
void postQuit(int code);

// True on a thread other than the main thread recorded at start-up.
bool onOtherThread();
// From another thread: runs the work on the main thread through the hidden
// message object and waits for it. False (nothing run) on the main thread or
// before the host has its message object.
bool sendToMainThread(const std::function<void()>& work);

// Runs the loop until the window is gone (a quit stays queued).
void runModalLoop(WindowId window);

}  // namespace zelvo::host
