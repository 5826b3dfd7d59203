#pragma once
// The timing of one consultation session: start, pauses, resume, and the elapsed time the
// appointment keeps. Moments come from a monotonic clock, so a change of the wall clock (a
// daylight-saving change in mid-session, a corrected system time) never shifts the length.
#include <cstdint>
#include <functional>
#include <string>

namespace hy {

// Milliseconds of a monotonic clock; tests install one they move by hand (empty: the system's).
using SessionClock = std::function<std::int64_t()>;
void SetSessionClock(SessionClock clock);
std::int64_t SessionClockNow();

class SessionTimerState {
 public:
  bool HasSession() const { return started_; }
  bool Paused() const { return paused_; }
  // "Start", "Pause" or "Resume": what the one button does next.
  std::string ButtonCaption() const;
  // Starts a session, pauses the running one or resumes the paused one.
  void StartPauseResume();
  // The display's tick: the elapsed time moves on only here.
  void Tick();
  // Ends the session (the next Start begins at 0 with no pause time carried over).
  void Reset();

  double ElapsedSeconds() const;
  // Whole seconds, halves to the even neighbour; 32 bits, so long sessions never wrap.
  std::int32_t ElapsedWholeSeconds() const;
  // "0:00:13", "11:06:40".
  std::string ElapsedText() const;
  static std::string FormatElapsed(std::int64_t seconds);

 private:
  bool started_ = false;
  bool paused_ = false;
  std::int64_t start_ms_ = 0;
  std::int64_t last_tick_ms_ = 0;
  std::int64_t pause_start_ms_ = 0;
  std::int64_t paused_ms_ = 0;  // pauses that have ended
};

}  // namespace hy
