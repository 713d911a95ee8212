/*
 * Implements the handlers that the main and consult windows' events reach through a table of event
 * code to function, plus the hooks on the two name lists. Handlers work by reading and setting
 * component properties and calling component commands through the host-call helpers. The consult
 * window's fallback page is built from the last activated list line, so both activating a name and
 * creating the consult window rebuild it.
 */
#include "mainwindow/handlers.h"

#include "components/control_skin.h"
#include "components/html_viewer.h"
#include "components/item_hooks.h"
#include "components/standard_controls.h"
#include "engine/name_details.h"
#include "mainwindow/clipboard_copy.h"
#include "mainwindow/host_calls.h"
#include "mainwindow/messages.h"
#include "mainwindow/name_details_view.h"
#include "mainwindow/naming_run.h"
#include "mainwindow/program_state.h"
#include "platform/codec.h"
#include "platform/message_box.h"
#include "platform/process.h"

#include <string>

namespace zelvo::mainwindow {
namespace {

constexpr std::int32_t kTabCurrentPage = 12, kWindowDisplayState = 18, kMaximised = 3;

// --- name details ------------------------------------------------------------

// The consult window's own page, for when the expert site cannot load. As
// root the web engine has no sandbox: then it is the only page shown.
void setConsultLocalPage() {
  // Does nothing until the consult window exists. onConsultCreated calls this again once it does.
  if (!windowAlive(kConsultWindow)) return;
  const bool root = platform::runningAsRoot();
  const std::string& name = programState().lastActivated;
  const engine::NameDetails details = engine::nameDetails(name);
  // An empty name passes null, so the page is built without name details.
  const engine::NameDetails* shown = name.empty() ? nullptr : &details;
  // As root, the retry target is left empty, because the local page is then all that shows.
  const std::string retry(root ? "" : consultPage());
  // Sends two GBK pages, the normal fallback and the SiteTrouble::kUntrusted variant, with the
  // root flag as a Bool between them.
  command(components::htmlViewerSetLocalPage,
          {ref(kConsultWindow, consult::kBrowser), textArg(platform::utf8ToGbk(consultLocalPage(shown, retry))),
           {root ? 1u : 0u, host::tag::kBool},
           textArg(platform::utf8ToGbk(consultLocalPage(shown, retry, SiteTrouble::kUntrusted)))});
}

// --- handlers --------------------------------------------------------------

using Args = std::span<const std::uint64_t>;
constexpr host::HandlerResult kNothing{};

host::HandlerResult onStartStop(Args) {
  startOrStopRun();
  return kNothing;
}

host::HandlerResult onMainCreated(Args) {
  command(components::skinControls, {intArg(1)});
  setInt(kMainWindow, main::kTab, kTabCurrentPage, 8);
  const double height = getInt(kMainWindow, main::kOwn, kHeight);
  // Shrinks the window by 15; for example, a height of 400 becomes 385.
  setInt(kMainWindow, main::kOwn, kHeight, static_cast<std::int32_t>(height - 15.0));
  return kNothing;
}

host::HandlerResult onExitPrompt(Args) {
  if (messageBox(text::kExitPrompt, kStyleYesNoInfo) == platform::kYes)
    programState().services.shellOpen(vendorPage());
  // This is the only handler that returns a non-empty result, whatever the answer to the prompt.
  return {true, 1};
}

host::HandlerResult onOpenConsult(Args) {
  rt().loadWindow(kConsultWindow);
  bringForward(kConsultWindow);
  return kNothing;
}

host::HandlerResult onConsultCreated(Args) {
  messageBox(text::kConsultMessage, kStyleInfo);
  setInt(kConsultWindow, consult::kOwn, kWindowDisplayState, kMaximised);
  // The local page is set before navigating, so the viewer already has it if the site fails to
  // load.
  setConsultLocalPage();
  const std::string address(consultPage());
  command(components::htmlViewerNavigate, {ref(kConsultWindow, consult::kBrowser), textArg(address)});
  return kNothing;
}

host::HandlerResult onFitBrowser(Args) {
  const std::optional<ClientSize> client = clientSize(kConsultWindow);
  // Without a client size, the browser is left as it is.
  if (!client) return kNothing;
  // Keeps an 8-pixel margin on every side. For example, a 600x400 client gives a 584x384 browser
  // at (8,8).
  setInt(kConsultWindow, consult::kBrowser, kLeft, 8);
  setInt(kConsultWindow, consult::kBrowser, kTop, 8);
  setInt(kConsultWindow, consult::kBrowser, kWidth, client->width - 16);
  setInt(kConsultWindow, consult::kBrowser, kHeight, client->height - 16);
  return kNothing;
}

host::HandlerResult onFixedOption(Args) {
  // Disabled is the inverse of checked, so checking the option enables both the position field and
  // its text.
  setInt(kMainWindow, main::kFixPosition, kDisabled, getChecked(main::kFixOption) ? 0 : 1);
  setInt(kMainWindow, main::kFixedText, kDisabled, getChecked(main::kFixOption) ? 0 : 1);
  return kNothing;
}

host::HandlerResult onAutoPickOption(Args) {
  setInt(kMainWindow, main::kThreshold, kDisabled, getChecked(main::kAutoPick) ? 0 : 1);
  return kNothing;
}

host::HandlerResult onCopyHighScores(Args) {
  const std::int32_t n = commandInt(components::listBoxItemCount, {ref(kMainWindow, main::kHighScores)});
  std::string text;
  for (std::int32_t i = 0; i < n; ++i) {
    // Each item text is a host-allocated copy, freed after appending. A null item still gets its
    // CRLF, so the lines keep their places.
    char* item = host::toPointer<char>(
        command(components::listBoxItemText, {ref(kMainWindow, main::kHighScores), intArg(i)}).value);
    if (item != nullptr) text += item;
    rt().free(item);
    text += "\r\n";
  }
  // With an empty list, an empty text is copied.
  if (CopyTextToClipboard(text.c_str()))
    messageBox(text::kCopied, kStyleInfo);
  else
    messageBox(text::kCopyFailed, kStyleError);
  return kNothing;
}

host::HandlerResult onNothing(Args) { return kNothing; }

// Maps each event code to its handler; kNoAction goes to the no-op.
constexpr host::HandlerEntry kHandlers[] = {
    {kMainCreated, onMainCreated},       {kExitPrompt, onExitPrompt},   {kOpenConsult, onOpenConsult},
    {kStartStop, onStartStop},           {kCopyHighScores, onCopyHighScores}, {kFixedOption, onFixedOption},
    {kAutoPickOption, onAutoPickOption}, {kNoAction, onNothing},        {kConsultCreated, onConsultCreated},
    {kFitBrowser, onFitBrowser},
};

}  // namespace

std::span<const host::HandlerEntry> handlerTable() { return kHandlers; }

void watchNameLists() {
  components::ItemHooks hooks;
  // Shows the name details as HTML for a line that holds a candidate name, and an empty tip
  // otherwise.
  hooks.tip = [](std::string_view line) {
    const std::string_view name = engine::candidateName(line);
    return name.empty() ? std::string() : nameTipHtml(engine::nameDetails(name));
  };
  // Records the activated name, then rebuilds the consult window's fallback page if that window is
  // open.
  hooks.activated = [](std::string_view line) {
    programState().lastActivated = std::string(engine::candidateName(line));
    setConsultLocalPage();
  };
  // Both lists share one set of hooks, so a high-score line behaves like a name line.
  components::setItemHooks(kMainWindow, main::kNames, hooks);
  components::setItemHooks(kMainWindow, main::kHighScores, hooks);
}

}  // namespace zelvo::mainwindow
