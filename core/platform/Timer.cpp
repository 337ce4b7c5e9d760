#include "platform/Timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace fadrix {

namespace {

using TClock = std::chrono::steady_clock;

std::atomic<TDevCapsHook> GDevCapsHook{nullptr};
std::atomic<TTickCountHook> GTickCountHook{nullptr};
std::atomic<int> GPeriods{0};
thread_local std::optional<TClock::time_point> GCallbackDue;

// One periodic or one-shot timer and the thread that serves it. The record
// is shared by the table (until killed) and the thread (until it ends).
struct TTimer {
  UINT Id = 0;
  std::chrono::milliseconds Period{0};
  std::atomic<std::int64_t> LeadUs{0};
  bool Periodic = false;
  LPTIMECALLBACK Proc = nullptr;
  DWORD_PTR User = 0;

  std::mutex Mutex;
  std::condition_variable Changed;
  bool Killed = false;   // no callback starts after this is set
  bool Running = false;  // a callback is running now
  std::thread::id ThreadId;
  std::thread Thread;

  void Run() {
    auto due = TClock::now() + Period;
    std::unique_lock lock(Mutex);
    for (;;) {
      const std::int64_t lead = LeadUs.load();
      const auto start = due - std::chrono::microseconds(lead);
      // A new lead moves the start of the tick being waited for.
      if (Changed.wait_until(lock, start, [&] { return Killed || LeadUs.load() != lead; })) {
        if (Killed) break;
        continue;
      }
      Running = true;
      lock.unlock();
      GCallbackDue = due;
      Proc(Id, 0, User, 0, 0);
      GCallbackDue.reset();
      lock.lock();
      Running = false;
      Changed.notify_all();
      if (!Periodic || Killed) break;
      due += Period;
      auto now = TClock::now();
      if (due + Period <= now) {
        // More than a whole period behind: skip the missed ticks.
        auto behind = (now - due) / Period;
        due += behind * Period;
      }
    }
  }
};

std::mutex GTableMutex;
std::map<UINT, std::shared_ptr<TTimer>> GTimers;  // guarded by GTableMutex
UINT GNextId = 1;                                 // guarded by GTableMutex

}  // namespace

TDevCapsHook SetTimeDevCapsHook(TDevCapsHook hook) { return GDevCapsHook.exchange(hook); }

TTickCountHook SetTickCountHook(TTickCountHook hook) { return GTickCountHook.exchange(hook); }

MMRESULT timeGetDevCaps(TIMECAPS* caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return MMSYSERR_INVALPARAM;
  if (TDevCapsHook hook = GDevCapsHook.load()) return hook(caps);
  caps->wPeriodMin = TimerPeriodMin;
  caps->wPeriodMax = TimerPeriodMax;
  return TIMERR_NOERROR;
}

// The monotonic clock needs no raised resolution; the count only lets tests
// see that every begin has its end.
MMRESULT timeBeginPeriod(UINT period) {
  if (period < TimerPeriodMin || period > TimerPeriodMax) return TIMERR_NOCANDO;
  ++GPeriods;
  return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
  if (period < TimerPeriodMin || period > TimerPeriodMax) return TIMERR_NOCANDO;
  --GPeriods;
  return TIMERR_NOERROR;
}

UINT timeSetEvent(UINT delay, UINT /*resolution*/, LPTIMECALLBACK proc, DWORD_PTR user,
                  UINT flags) {
  if (!proc || delay < TimerPeriodMin || delay > TimerPeriodMax) return 0;
  auto timer = std::make_shared<TTimer>();
  timer->Period = std::chrono::milliseconds(delay);
  timer->Periodic = (flags & TIME_PERIODIC) != 0;
  timer->Proc = proc;
  timer->User = user;
  std::lock_guard table(GTableMutex);
  timer->Id = GNextId++;
  if (GNextId == 0) GNextId = 1;
  {
    // The thread reads its record only after this lock is released.
    std::lock_guard lock(timer->Mutex);
    timer->Thread = std::thread([timer] { timer->Run(); });
    timer->ThreadId = timer->Thread.get_id();
  }
  GTimers.emplace(timer->Id, timer);
  return timer->Id;
}

MMRESULT timeKillEvent(UINT id) {
  std::shared_ptr<TTimer> timer;
  {
    std::lock_guard table(GTableMutex);
    auto it = GTimers.find(id);
    if (it == GTimers.end()) return MMSYSERR_INVALPARAM;
    timer = std::move(it->second);
    GTimers.erase(it);
  }
  std::unique_lock lock(timer->Mutex);
  timer->Killed = true;
  timer->Changed.notify_all();
  if (timer->ThreadId == std::this_thread::get_id()) {
    // From inside the callback: it cannot wait for itself. The thread ends
    // after the running callback and still holds the record until then.
    timer->Thread.detach();
    return TIMERR_NOERROR;
  }
  lock.unlock();
  timer->Thread.join();
  return TIMERR_NOERROR;
}

MMRESULT SetTimerLead(UINT id, std::chrono::microseconds lead) {
  std::lock_guard table(GTableMutex);
  auto it = GTimers.find(id);
  if (it == GTimers.end()) return MMSYSERR_INVALPARAM;
  TTimer& timer = *it->second;
  // A frame that takes most of a period to reach the screen still can be
  // on time; the last eighth keeps the next tick from starting before it is
  // shown.
  const auto most = std::chrono::duration_cast<std::chrono::microseconds>(timer.Period) * 7 / 8;
  {
    std::lock_guard lock(timer.Mutex);
    timer.LeadUs = std::clamp(lead, std::chrono::microseconds(0), most).count();
  }
  timer.Changed.notify_all();
  return TIMERR_NOERROR;
}

int ActiveTimerCount() {
  std::lock_guard table(GTableMutex);
  return int(GTimers.size());
}

int ActivePeriodCount() { return GPeriods.load(); }

std::optional<std::chrono::steady_clock::time_point> TimerCallbackDue() { return GCallbackDue; }

DWORD GetTickCount() {
  if (TTickCountHook hook = GTickCountHook.load()) return hook();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      TClock::now().time_since_epoch());
  return DWORD(std::uint64_t(ms.count()));
}

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace fadrix
