// The multimedia timer, tick count and sleep.
//
// timeSetEvent(TIME_PERIODIC) runs its callback on a thread of its own. The
// deadlines are absolute on the monotonic clock: the n-th callback is due at
// start + n * delay, so lateness of one frame does not shift the next. When
// the callback falls more than a whole period behind, the missed ticks are
// skipped rather than fired in a burst.
//
// timeKillEvent returns only when no callback of that timer is running or
// will run. Called from inside the timer's own callback it cannot wait for
// itself: it returns at once and no further callback follows the running one.
// Callers must not hold a lock that the callback takes while they kill it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace fadrix {

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using DWORD_PTR = std::uintptr_t;
using MMRESULT = UINT;

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT TIMERR_NOCANDO = 97;

constexpr UINT TIME_ONESHOT = 0;
constexpr UINT TIME_PERIODIC = 1;

struct TIMECAPS {
  UINT wPeriodMin = 0;
  UINT wPeriodMax = 0;
};

// Timer thread callback: the timer's id, a message (0), the user data.
using LPTIMECALLBACK = void (*)(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                DWORD_PTR dw2);

constexpr UINT TimerPeriodMin = 1;
constexpr UINT TimerPeriodMax = 1000000;

// Period bounds: 1 ms and 1,000,000 ms unless a test hook says otherwise.
MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size);
MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);
// Returns the new timer's id (never 0, never reused), or 0 when the delay is
// outside the device bounds or proc is null.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags);
MMRESULT timeKillEvent(UINT id);

// Inside a timer's callback: when that tick was due. Elsewhere: none.
std::optional<std::chrono::steady_clock::time_point> TimerCallbackDue();

// Our own addition: the callbacks of timer `id` start `lead` before their
// due times (at most seven eighths of a period), so that what a tick
// produces can be ready by its due time; the ticks keep their period and
// TimerCallbackDue still gives the due time. Any thread, also from inside the
// callback; it counts from the tick not yet started on.
MMRESULT SetTimerLead(UINT id, std::chrono::microseconds lead);

// Milliseconds on the monotonic clock, wrapping at 2^32.
DWORD GetTickCount();
// Sleep(0) yields the rest of the time slice.
void Sleep(DWORD ms);

// Test hooks. Each returns the hook it replaces; null restores the default.
using TDevCapsHook = MMRESULT (*)(TIMECAPS* caps);
TDevCapsHook SetTimeDevCapsHook(TDevCapsHook hook);
using TTickCountHook = DWORD (*)();
TTickCountHook SetTickCountHook(TTickCountHook hook);

// Diagnostics for tests: timers not yet killed, periods begun and not ended.
int ActiveTimerCount();
int ActivePeriodCount();

}  // namespace fadrix
