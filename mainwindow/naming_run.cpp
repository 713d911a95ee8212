/*
 * Drives the start button's naming run. A loop keeps drawing candidate names from the engine and
 * lists the new ones until the button's tag no longer holds the stop text. The tag is the run's
 * only state: startRun sets the stop tag, becomeIdle sets the start tag, and the button picture is
 * swapped along with it. Each step reads the whole form afresh and checks the name against this
 * run's own ListedNameSet in programState().sets. It then copies high scorers into the high-score
 * list and pumps host messages, so a Stop click or a window closing is seen while the loop runs.
 */
#include "mainwindow/naming_run.h"

#include "components/list_view.h"
#include "components/picture_button.h"
#include "components/standard_controls.h"
#include "engine/naming.h"
#include "mainwindow/builtin_templates.h"
#include "mainwindow/host_calls.h"
#include "mainwindow/messages.h"
#include "mainwindow/program_state.h"
#include "platform/message_box.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace zelvo::mainwindow {
namespace {

// The run goes idle once the list view holds exactly this many rows.
constexpr std::int32_t kRowLimit = 50;
// A step that listed nothing still gives the CPU back: the events of this
// long are dispatched as they come (a click on Stop answers at once).
constexpr std::uint32_t kNothingListedWaitMs = 20;

// A picture as a byte set {1, length, bytes}, made once.
const std::byte* pictureSet(std::span<const std::byte> jpeg, std::vector<std::byte>& cache) {
  // The set is built on first use only. Later calls return the same buffer, so the pointer given
  // to the host keeps pointing at unchanged bytes. For example, a 1000-byte JPEG gives a 1008-byte
  // set: two 32-bit words, then the picture.
  if (cache.empty()) {
    const std::uint32_t head[2] = {1, static_cast<std::uint32_t>(jpeg.size())};
    cache.resize(sizeof head + jpeg.size());
    std::memcpy(cache.data(), head, sizeof head);
    std::memcpy(cache.data() + sizeof head, jpeg.data(), jpeg.size());
  }
  return cache.data();
}
void showPicture(bool running) {
  // These vectors are static, so each set's storage stays alive after its address has been written
  // into the property.
  static std::vector<std::byte> start, stop;
  const std::byte* set = running ? pictureSet(stopPicture(), stop) : pictureSet(startPicture(), start);
  rt().setProperty(kMainWindow, main::kStart, components::pictureButton::kPicOut, -1, host::fromPointer(set));
}

engine::FormSettings readForm() {
  using namespace main;
  engine::FormSettings s;
  s.lengthText = getText(kMainWindow, kLength, components::comboBox::kContent);
  s.fixedMode = getChecked(kFixOption);
  // The position and the fixed text are read only when the fixed option is checked. Otherwise they
  // keep FormSettings' defaults.
  if (s.fixedMode) s.positionText = getText(kMainWindow, kFixPosition, components::comboBox::kContent);
  s.boy = getChecked(kBoy);
  s.girl = getChecked(kGirl);
  s.surname = getText(kMainWindow, kSurname, components::editBox::kContent);
  if (s.fixedMode) s.fixedText = getText(kMainWindow, kFixedText, components::editBox::kContent);
  return s;
}

void highScoreSelection(const std::string& line, std::int32_t score) {
  using namespace main;
  // Nothing is copied unless auto-pick is checked and the score reaches the threshold typed in the
  // edit box. A score equal to the threshold, such as 98 against 98, is copied.
  if (!getChecked(kAutoPick)) return;
  const std::int32_t threshold = engine::ThresholdValue(getText(kMainWindow, kThreshold, components::editBox::kContent));
  if (score < threshold) return;
  const std::int32_t n = commandInt(components::listBoxItemCount, {ref(kMainWindow, kHighScores)});
  // Inserting at an index equal to the current count appends the line at the end. Scrolling a page
  // down afterwards brings the newest line into view.
  command(components::listBoxInsertItem, {ref(kMainWindow, kHighScores), intArg(n), textArg(line), intArg(score)});
  command(components::listBoxScrollPageDown, {ref(kMainWindow, kHighScores)});
}

std::int32_t nameRows() { return commandInt(components::listViewItemCount, {ref(kMainWindow, main::kNames)}); }

enum class StepOutcome { kListed, kNothingNew, kWindowGone };

// One step of a run.
StepOutcome generateCandidate(std::size_t run) {
  using namespace main;
  ProgramState& p = programState();
  const engine::NameCandidate c = engine::FormCandidate(readForm(), p.random);
  const std::string line = engine::CandidateLine(c.name, c.score);
  if (!p.sets[run].add(line)) return StepOutcome::kNothingNew;  // listed already: no row, no pause
  highScoreSelection(line, c.score);
  command(components::listViewInsertItem,
          {ref(kMainWindow, kNames), kOmitted, textArg(line), kOmitted, kOmitted, intArg(0), intArg(c.score)});
  const std::int32_t rows = nameRows();
  command(components::listViewEnsureVisible, {ref(kMainWindow, kNames), intArg(rows - 1)});
  setText(kMainWindow, kCount, components::label::kCaption,
          std::string(text::kCountBefore) + std::to_string(rows) + text::kCountAfter);
  // Lets the host dispatch queued events, such as a Stop click or a close, before the pause. A
  // close during this dispatch is caught on the next line, before sleep runs.
  handlePendingMessages();
  if (!windowAlive(kMainWindow)) return StepOutcome::kWindowGone;
  // Pauses through the services' sleep for the value reseedAndDraw(50, 100) gives, so tests can
  // substitute the wait.
  p.services.sleep(static_cast<std::uint32_t>(p.random.reseedAndDraw(50, 100)));
  return StepOutcome::kListed;
}

// Whether a run is going is read from the button's tag, not from a flag. So becomeIdle, whether
// called from the stop prompt or at the row limit, ends the loop at its next check.
bool runningTag() { return getText(kMainWindow, main::kStart, kTag) == text::kStopTag; }
void becomeIdle() {
  showPicture(false);
  setText(kMainWindow, main::kStart, kTag, std::string(text::kStartTag));
}

void startRun() {
  using namespace main;
  // Clearing the high-score list is offered only when it has items, and only a Yes clears it. The
  // name list is cleared on every start.
  if (commandInt(components::listBoxItemCount, {ref(kMainWindow, kHighScores)}) > 0 &&
      messageBox(text::kClearPrompt, kStyleYesNoInfo) == platform::kYes)
    command(components::listBoxRemoveAll, {ref(kMainWindow, kHighScores)});
  setText(kMainWindow, kStart, kTag, std::string(text::kStopTag));
  showPicture(true);
  command(components::listViewDeleteAll, {ref(kMainWindow, kNames)});
  ProgramState& p = programState();
  // Each run appends a fresh set and remembers its index, so duplicate checks start over for every
  // run. Earlier runs' sets stay until the exit routine or startProgram clears them.
  p.sets.emplace_back();
  const std::size_t run = p.sets.size() - 1;
  // The run ends quietly once its window is gone: closing MainWindow
  // mid-run must not turn the loop's next property access into an error.
  while (runningTag()) {
    const StepOutcome step = generateCandidate(run);
    if (step == StepOutcome::kWindowGone) return;
    // A step that only drew a name already listed waits for messages instead of sleeping. The loop
    // therefore neither spins nor ignores a Stop click.
    if (step == StepOutcome::kNothingNew)
      waitForMessages(kNothingListedWaitMs);
    else
      handlePendingMessages();
    if (!windowAlive(kMainWindow)) return;
    // Reaching the limit shows the message and returns the tag to start, which ends the loop. The
    // window is checked again because it may have closed while the box was open.
    if (nameRows() == kRowLimit) {
      messageBox(text::kFiftyReady, kStyleOk);
      if (!windowAlive(kMainWindow)) return;
      becomeIdle();
    }
  }
}

}  // namespace

void startOrStopRun() {
  const std::string t = getText(kMainWindow, main::kStart, kTag);
  if (t == text::kStartTag) {
    startRun();
  } else if (t == text::kStopTag) {
    // The window may close while the stop prompt is open, so becomeIdle runs only on Yes with the
    // window still loaded. startRun's loop then exits at its next tag check. Any tag other than
    // the two known ones does nothing.
    if (messageBox(text::kStopPrompt, kStyleYesNoInfo) == platform::kYes && windowAlive(kMainWindow)) becomeIdle();
  }
}

}  // namespace zelvo::mainwindow
