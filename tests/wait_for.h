#pragma once
// Waiting in a test for what it expects of the program (a window shown or closed, a run ended, a
// file written) without a fixed wait: the condition is asked for again while the event loop runs,
// within a generous bound, because the suite runs with every core busy and a loaded machine is
// slow by seconds. A test that passes waits only until its condition holds.
#include <functional>

class QWidget;

namespace hy::test {

inline constexpr int kWaitBoundMs = 60000;

// Lets the event loop run until `condition` holds or `bound_ms` has passed; true when it holds.
// The loop is a nested one of its own, so that timers, a modal window's loop and queued calls run
// meanwhile as they do for a user.
bool WaitFor(const std::function<bool()>& condition, int bound_ms = kWaitBoundMs);

// Lets the event loop run until what was queued before the call has run, and what that queued in
// turn: for a check that nothing more comes (a second box) without a set time to wait.
void RunQueued();

// Runs `act` from the event loop once `ready` holds: asked every 20 ms from whatever loop runs then
// (a modal window's own loop included), so that a window the program opens is answered once it is
// there, however long it takes to come. Given up, without `act`, when `ready` has not held within
// `bound_ms`; then `given_up` runs, when given.
void WhenReady(std::function<bool()> ready, std::function<void()> act, int bound_ms = kWaitBoundMs,
               std::function<void()> given_up = {});

// Runs `act` on the modal window of object name `name` (any modal window when empty) once it is the
// one shown, asked for as `WhenReady` asks, and closes that window after unless `act` did. A window
// that never came within `bound_ms` fails the test.
void WhenModal(const char* name, std::function<void(QWidget&)> act, int bound_ms = kWaitBoundMs);

}  // namespace hy::test
