// Pacing of completed frames in the window: at most a given number of frames a second.
#pragma once

#include <chrono>

namespace vortan {

using PacingClock = std::chrono::steady_clock;

// When a frame may be shown and when the one after it falls due.
struct FrameSchedule {
  PacingClock::time_point showAt;
  PacingClock::time_point nextDue;
};

// A frame that completes before its due time waits for it; a late one is shown at once, and
// the frames after it are timed from then on, so that a script which was slow for a while
// (a delay loop of its own, a pause in the machine) is not followed by a hurried burst.
inline FrameSchedule ScheduleFrame(PacingClock::time_point due, PacingClock::time_point now,
                                   PacingClock::duration interval) {
  const PacingClock::time_point showAt = due > now ? due : now;
  return {showAt, showAt + interval};
}

// The time between two frames at fps frames a second; zero when fps is 0 (no pacing).
inline PacingClock::duration PacingInterval(int fps) {
  if (fps <= 0) return PacingClock::duration::zero();
  return std::chrono::duration_cast<PacingClock::duration>(std::chrono::seconds(1)) / fps;
}

}  // namespace vortan
