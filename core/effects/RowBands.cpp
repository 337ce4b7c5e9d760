#include "effects/RowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace fadrix {

namespace {

std::atomic<std::int64_t> gBandPixels{std::int64_t(3840) * 2160};

// One frame's rows, shared by the caller and the helper.
struct TRowJob {
  TRowsProc Rows;
  void* Context;
  int Count, Chunk;
  std::atomic<int> Next{0};

  void Work() {
    for (;;) {
      const int from = Next.fetch_add(Chunk, std::memory_order_relaxed);
      if (from >= Count) return;
      Rows(Context, from, std::min(Count, from + Chunk));
    }
  }
};

// The helper thread: started on first use, stopped and joined at exit.
class TRowHelper {
 public:
  ~TRowHelper() {
    {
      std::lock_guard lock(FLock);
      FStop = true;
    }
    FWake.notify_one();
    if (FThread.joinable()) FThread.join();
  }

  // Runs the job on this thread and, when free, the helper's.
  void Run(TRowJob& job) {
    {
      std::lock_guard lock(FLock);
      if (FOwned) {
        // Serving another caller: this one goes alone.
        job.Work();
        return;
      }
      FOwned = true;
      FOffered = &job;
      if (!FThread.joinable()) FThread = std::thread([this] { Serve(); });
    }
    FWake.notify_one();
    // Whatever happens to this thread's rows, the helper is done with the
    // job before it goes out of scope.
    struct TRetract {
      TRowHelper& Helper;
      TRowJob& Job;
      ~TRetract() {
        Job.Next.store(Job.Count, std::memory_order_relaxed);
        std::unique_lock lock(Helper.FLock);
        Helper.FOffered = nullptr;  // not taken yet: it never will be
        Helper.FDone.wait(lock, [this] { return !Helper.FWorking; });
        Helper.FOwned = false;
      }
    } retract{*this, job};
    job.Work();
  }

 private:
  void Serve() {
    std::unique_lock lock(FLock);
    for (;;) {
      FWake.wait(lock, [this] { return FStop || FOffered; });
      if (FStop) return;
      TRowJob* job = std::exchange(FOffered, nullptr);
      FWorking = true;
      lock.unlock();
      job->Work();
      lock.lock();
      FWorking = false;
      FDone.notify_one();
    }
  }

  std::mutex FLock;
  std::condition_variable FWake, FDone;
  TRowJob* FOffered = nullptr;  // the job waiting for the helper
  bool FOwned = false;          // a caller is using the helper
  bool FWorking = false;        // the helper is running a job
  bool FStop = false;
  std::thread FThread;
};

TRowHelper& Helper() {
  static TRowHelper helper;
  return helper;
}

}  // namespace

std::int64_t BandPixels() { return gBandPixels.load(std::memory_order_relaxed); }

void SetBandPixels(std::int64_t Pixels) { gBandPixels.store(std::max<std::int64_t>(Pixels, 0), std::memory_order_relaxed); }

void RunRowBands(int Count, std::int64_t Pixels, TRowsProc Rows, void* Context) {
  if (Count <= 0) return;
  const std::int64_t limit = BandPixels();
  if (limit <= 0 || Pixels < limit || Count < 2) {
    Rows(Context, 0, Count);
    return;
  }
  // Chunks of about half a megabyte of 32-bit pixels: few enough to share
  // cheaply, many enough that neither thread waits long for the other.
  const std::int64_t width = std::max<std::int64_t>(Pixels / Count, 1);
  const int chunk = int(std::clamp<std::int64_t>(131072 / width, 1, std::max(1, Count / 8)));
  TRowJob job{Rows, Context, Count, chunk};
  Helper().Run(job);
}

}  // namespace fadrix
