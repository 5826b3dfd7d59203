/*
 * Keeps the time of a session as a few clock readings instead of a running counter. One button
 * call starts, pauses and resumes; ticks move the end point, and the elapsed time is worked out
 * from the readings on request.
 */
#include "halcyra/practice/session_timer.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <utility>

namespace hy {
namespace {

SessionClock& InstalledClock() {
  static SessionClock clock;
  return clock;
}

}  // namespace

void SetSessionClock(SessionClock clock) { InstalledClock() = std::move(clock); }

std::int64_t SessionClockNow() {
  if (InstalledClock()) return InstalledClock()();
  static QElapsedTimer timer;
  // Starts at the first reading, so values count from then; only differences between them have a
  // meaning.
  if (!timer.isValid()) timer.start();
  return timer.elapsed();
}

std::string SessionTimerState::ButtonCaption() const {
  if (!started_) return "Start";
  return paused_ ? "Resume" : "Pause";
}

void SessionTimerState::StartPauseResume() {
  const std::int64_t now = SessionClockNow();
  if (!started_) {
    started_ = true;
    paused_ = false;
    start_ms_ = last_tick_ms_ = now;
    paused_ms_ = 0;
  } else if (!paused_) {
    paused_ = true;
    pause_start_ms_ = now;
  } else {
    paused_ = false;
    paused_ms_ += now - pause_start_ms_;
  }
}

void SessionTimerState::Tick() {
  if (started_) last_tick_ms_ = SessionClockNow();
}

void SessionTimerState::Reset() {
  started_ = false;
  // The old readings may stay: the next start overwrites them.
  paused_ = false;
}

double SessionTimerState::ElapsedSeconds() const {
  if (!started_) return 0;
  // During a pause the end is frozen at its beginning, so ticks add nothing. Started at 1000,
  // paused from 11000 to 16000 and ticked at 21000, the session has 21000 - 1000 - 5000 = 15000
  // ms.
  const std::int64_t end = paused_ ? pause_start_ms_ : last_tick_ms_;
  const std::int64_t ms = end - start_ms_ - paused_ms_;
  return ms > 0 ? static_cast<double>(ms) / 1000.0 : 0.0;
}

std::int32_t SessionTimerState::ElapsedWholeSeconds() const {
  // 2.5 gives 2 and 3.5 gives 4.
  const double s = std::nearbyint(ElapsedSeconds());  // halves to the even neighbour
  return s > 2147483647.0 ? 2147483647 : static_cast<std::int32_t>(s);
}

std::string SessionTimerState::FormatElapsed(std::int64_t seconds) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

std::string SessionTimerState::ElapsedText() const { return FormatElapsed(ElapsedWholeSeconds()); }

}  // namespace hy
