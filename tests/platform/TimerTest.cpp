// The multimedia timer stand-in, tick count and the recursive lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Lock.h"
#include "platform/Timer.h"

namespace fadrix {
namespace {

using TClock = std::chrono::steady_clock;

// The query is checked with good arguments, with a null pointer and with a size too small for the
// struct, then with a hook in its place.
TEST(Timer, DeviceCapsAndTheirHook) {
  TIMECAPS caps;
  ASSERT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
  EXPECT_EQ(caps.wPeriodMin, 1u);
  EXPECT_EQ(caps.wPeriodMax, 1000000u);
  EXPECT_NE(timeGetDevCaps(nullptr, sizeof(caps)), TIMERR_NOERROR);
  EXPECT_NE(timeGetDevCaps(&caps, 1), TIMERR_NOERROR);

  // While a hook is set, its return value becomes the answer of timeGetDevCaps. Setting one
  // returns the hook it replaces, so null here shows that none was installed before. The hook is
  // process-wide state and has to be cleared again for later callers.
  auto fail = [](TIMECAPS*) -> MMRESULT { return TIMERR_NOCANDO; };
  EXPECT_EQ(SetTimeDevCapsHook(fail), nullptr);
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOCANDO);
  SetTimeDevCapsHook(nullptr);
  EXPECT_EQ(timeGetDevCaps(&caps, sizeof(caps)), TIMERR_NOERROR);
}

// A valid target for the rejection checks, so that a null callback is tested only where null is
// passed.
void Nop(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {}

TEST(Timer, SetEventRejectsBadArguments) {
  EXPECT_EQ(timeSetEvent(0, 0, &Nop, 0, TIME_PERIODIC), 0u);
  // One above the wPeriodMax of 1000000 that timeGetDevCaps reports.
  EXPECT_EQ(timeSetEvent(1000001, 1, &Nop, 0, TIME_PERIODIC), 0u);
  EXPECT_EQ(timeSetEvent(5, 1, nullptr, 0, TIME_PERIODIC), 0u);
  // A rejected call leaves no timer behind. The count covers the whole process, so this also needs
  // earlier tests to have killed theirs.
  EXPECT_EQ(ActiveTimerCount(), 0);
  EXPECT_NE(timeKillEvent(12345678), TIMERR_NOERROR);
}

TEST(Timer, PeriodsBalance) {
  // Compared with the count at the start, so periods already open elsewhere don't matter.
  const int before = ActivePeriodCount();
  EXPECT_EQ(timeBeginPeriod(4), TIMERR_NOERROR);
  EXPECT_EQ(ActivePeriodCount(), before + 1);
  EXPECT_EQ(timeEndPeriod(4), TIMERR_NOERROR);
  EXPECT_EQ(ActivePeriodCount(), before);
  EXPECT_NE(timeBeginPeriod(0), TIMERR_NOERROR);
}

// What a callback saw, shared with the test.
struct TProbe {
  // Guards Calls and Threads, which the timer thread appends to while the test may be reading.
  std::mutex Mutex;
  std::vector<TClock::time_point> Calls;
  std::vector<std::thread::id> Threads;
  std::atomic<int> Count{0};
  std::atomic<bool> InCallback{false};
  std::atomic<bool> CallbackDone{false};
  TClock::time_point DoneAt;  // written before CallbackDone
  // The default of -1 matches no call, because counting starts at 1.
  std::atomic<int> SleepOnCall{-1};  // the call (1-based) that sleeps SleepMs
  int SleepMs = 0;
  bool KillSelf = false;
  UINT Id = 0;
  // Starts at a value other than TIMERR_NOERROR, so a kill that never ran can't pass for a
  // successful one.
  std::atomic<MMRESULT> SelfKillResult{0xFFFF};

  // The probe's address travels in the user argument, so the probe must outlive its timer: each
  // test stops the timer before the probe goes out of scope.
  static void Callback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* p = reinterpret_cast<TProbe*>(user);
    // Count rises before the call is recorded, so a waiter that sees 8 may find only 7 entries in
    // Calls until the callback finishes.
    const int n = ++p->Count;
    {
      std::lock_guard lock(p->Mutex);
      p->Calls.push_back(TClock::now());
      p->Threads.push_back(std::this_thread::get_id());
    }
    // The sleep comes after the lock is released, so the test can still take Mutex during a slow
    // call.
    if (n == p->SleepOnCall) {
      p->InCallback = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(p->SleepMs));
      p->DoneAt = TClock::now();
      p->CallbackDone = true;
    }
    if (p->KillSelf && n == 2) p->SelfKillResult = timeKillEvent(id);
  }
};

TEST(Timer, PeriodicCallbacksRunOnTheirOwnThreadAndNeverEarly) {
  TProbe probe;
  const auto start = TClock::now();
  UINT id = timeSetEvent(3, 1, &TProbe::Callback, DWORD_PTR(&probe), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(ActiveTimerCount(), 1);
  while (probe.Count < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_EQ(ActiveTimerCount(), 0);
  {
    std::lock_guard lock(probe.Mutex);
    for (std::size_t n = 0; n < probe.Calls.size(); ++n) {
      // The clock was read before the timer was set, so the bound holds however long the setup
      // took: the first call comes at 3 ms or later, the eighth at 24 ms or later.
      EXPECT_GE(probe.Calls[n] - start, std::chrono::milliseconds(3 * (n + 1))) << "call " << n + 1;
      EXPECT_NE(probe.Threads[n], std::this_thread::get_id());
      EXPECT_EQ(probe.Threads[n], probe.Threads[0]);
    }
  }
  // The probe's lock is released first: its callback takes it, and a kill
  // waits for a running callback.
  UINT next = timeSetEvent(3, 1, &TProbe::Callback, DWORD_PTR(&probe), TIME_PERIODIC);
  EXPECT_NE(next, id) << "ids are not reused";
  timeKillEvent(next);
}

// A lead starts each callback early by that much (at most 7/8 of a period),
// while the due time the callback is told stays on the period's grid.
TEST(Timer, ALeadStartsCallbacksBeforeTheirDueTime) {
  struct TSeen {
    std::mutex Mutex;
    std::vector<std::pair<TClock::time_point, TClock::time_point>> Ticks;  // started, due
  } seen;
  auto callback = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto& s = *reinterpret_cast<TSeen*>(user);
    std::lock_guard lock(s.Mutex);
    // The due time is asked for inside the callback, where it belongs to the tick being delivered.
    s.Ticks.emplace_back(TClock::now(), TimerCallbackDue().value());
  };
  const std::chrono::milliseconds period(200);
  const UINT id = timeSetEvent(UINT(period.count()), 1, callback, DWORD_PTR(&seen), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  // Asked for more than a period: 7/8 of it.
  EXPECT_EQ(SetTimerLead(id, std::chrono::seconds(1)), TIMERR_NOERROR);
  // Each pass sleeps before it locks and unlocks at its end, so the callback isn't held up by the
  // polling.
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::lock_guard lock(seen.Mutex);
    if (seen.Ticks.size() >= 3) break;
  }
  // The kill waits for a running callback, so Ticks can be read below without the lock.
  timeKillEvent(id);
  EXPECT_EQ(SetTimerLead(id, std::chrono::milliseconds(1)), MMSYSERR_INVALPARAM);
  // The first tick may have been waited for before the lead was set.
  for (std::size_t n = 1; n < seen.Ticks.size(); ++n) {
    const auto [started, due] = seen.Ticks[n];
    EXPECT_LT(started, due) << "tick " << n;
    EXPECT_LE(due - started, period * 7 / 8) << "tick " << n;
    // With a 200 ms period the lead is capped at 175 ms. Requiring more than 100 ms leaves 75 ms
    // for a late wake-up.
    EXPECT_GT(due - started, period / 2) << "tick " << n;
    // Due times stay exactly 200 ms apart: the lead moves the start of a callback, not the grid.
    EXPECT_EQ(due - seen.Ticks[n - 1].second, period) << "tick " << n;
  }
}

TEST(Timer, KillWaitsForTheRunningCallback) {
  TProbe probe;
  probe.SleepOnCall = 1;
  probe.SleepMs = 40;
  UINT id = timeSetEvent(2, 1, &TProbe::Callback, DWORD_PTR(&probe), TIME_PERIODIC);
  while (!probe.InCallback) std::this_thread::yield();
  // Called during the 40 ms sleep of the first callback, so it can return only after that sleep.
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
  EXPECT_TRUE(probe.CallbackDone) << "returned while the callback ran";
  const int after = probe.Count;
  // Long enough for seven more periods of 2 ms.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  EXPECT_EQ(probe.Count, after) << "a callback ran after the kill";
}

TEST(Timer, KillFromInsideTheCallbackStopsFurtherCalls) {
  TProbe probe;
  probe.KillSelf = true;
  UINT id = timeSetEvent(2, 1, &TProbe::Callback, DWORD_PTR(&probe), TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  while (probe.Count < 2) std::this_thread::yield();
  // Count reaches 2 before the callback kills its timer, so this wait gives the kill time to store
  // its result, and further ticks time to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(probe.SelfKillResult, TIMERR_NOERROR);
  EXPECT_EQ(probe.Count, 2);
  EXPECT_EQ(ActiveTimerCount(), 0);
  EXPECT_NE(timeKillEvent(id), TIMERR_NOERROR) << "already gone";
}

TEST(Timer, MissedTicksAreSkippedNotBurst) {
  TProbe probe;
  probe.SleepOnCall = 1;
  probe.SleepMs = 50;  // ten periods late
  UINT id = timeSetEvent(5, 1, &TProbe::Callback, DWORD_PTR(&probe), TIME_PERIODIC);
  while (!probe.CallbackDone) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto lateEnd = probe.DoneAt;
  while (probe.Count < 5) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Kill before locking: a callback waiting for Mutex would otherwise never finish, and the kill
  // would wait for it forever.
  timeKillEvent(id);
  // Firing the missed ticks would crowd nine calls right after the late one.
  std::lock_guard lock(probe.Mutex);
  // The 4 ms window is shorter than the 5 ms period, so ticks on the grid put at most one call in
  // it; the limit of 3 leaves room for a late one.
  int crowded = 0;
  for (auto t : probe.Calls)
    if (t >= lateEnd && t < lateEnd + std::chrono::milliseconds(4))
      ++crowded;
  EXPECT_LE(crowded, 3);
}

// The hook is a plain function without a user argument, so its value lives in a global.
std::atomic<DWORD> GTick{0};
DWORD Tick() { return GTick.load(); }

TEST(TickCount, MonotonicMillisecondsAndAHook) {
  const DWORD a = GetTickCount();
  Sleep(20);
  // Unsigned subtraction gives the right difference even if the counter wraps between the two
  // reads.
  const DWORD elapsed = GetTickCount() - a;
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 5000u);

  GTick = 0xFFFFFFFFu;
  SetTickCountHook(&Tick);
  EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
  // 0xFFFFFFFF + 2 wraps to 1 in 32 bits.
  GTick = GTick + 2;
  EXPECT_EQ(GetTickCount(), 1u) << "wraps at 2^32";
  SetTickCountHook(nullptr);
  EXPECT_NE(GetTickCount(), 1u);
}

TEST(CriticalSection, RecursiveAndOwned) {
  TCriticalSection cs;
  EXPECT_FALSE(cs.HeldByCurrentThread());
  cs.Enter();
  cs.Enter();
  EXPECT_TRUE(cs.HeldByCurrentThread());
  // Both start as true, so the false results below must come from the other thread. It is joined
  // at once, which makes the plain bools readable here.
  bool otherGot = true, otherHeld = true;
  std::thread([&] {
    otherGot = cs.TryEnter();
    otherHeld = cs.HeldByCurrentThread();
  }).join();
  EXPECT_FALSE(otherGot);
  EXPECT_FALSE(otherHeld);
  // Two enters need two leaves: after this one the depth is 1 and the thread still owns the lock.
  cs.Leave();
  EXPECT_TRUE(cs.HeldByCurrentThread());
  cs.Leave();
  EXPECT_FALSE(cs.HeldByCurrentThread());
  std::thread([&] {
    otherGot = cs.TryEnter();
    // The lock belongs to the thread that entered it, so that thread has to leave it before it
    // ends.
    if (otherGot) cs.Leave();
  }).join();
  EXPECT_TRUE(otherGot);
}

}  // namespace
}  // namespace fadrix
