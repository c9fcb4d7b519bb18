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

// A frame that completes before its due time waits for it. One that is a little late (less
// than one interval) is shown at once and the next stays on the same beat, so that small
// delays do not add up. One that is later than that, because the script was slow for a while
// (a delay loop of its own, a pause of the machine), starts a new beat: the frames after it
// are not hurried to make up for the lost time.
inline FrameSchedule ScheduleFrame(PacingClock::time_point due, PacingClock::time_point now,
                                   PacingClock::duration interval) {
  if (now <= due) return {due, due + interval};
  if (now - due < interval) return {now, due + interval};
  return {now, now + interval};
}

// The time between two frames at fps frames a second; zero when fps is 0 (no pacing).
inline PacingClock::duration PacingInterval(int fps) {
  if (fps <= 0) return PacingClock::duration::zero();
  return std::chrono::duration_cast<PacingClock::duration>(std::chrono::seconds(1)) / fps;
}

}  // namespace vortan
