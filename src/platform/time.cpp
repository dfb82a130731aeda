#include "platform/time.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

#include "platform/rt.h"

namespace plat {
namespace {

using Clock = std::chrono::steady_clock;

// The tick's origin: the first call (a function-local static, so it is set whatever the order
// in which other files' static initialisers ask for the time).
Clock::time_point Start() {
  static const Clock::time_point start = Clock::now();
  return start;
}

// The test clock. The fast clock (DREDMOOR_FAST=1) is the test clock switched on at first use,
// so both share one code path and a scripted run cannot tell them apart.
std::atomic<bool> g_test_on{false};
std::atomic<uint32_t> g_test_now{0};
std::once_flag g_fast_checked;

void CheckFastOnce() {
  std::call_once(g_fast_checked, [] {
    if (EnvFlag("DREDMOOR_FAST")) {
      g_test_now.store(0);
      g_test_on.store(true);
    }
  });
}

uint32_t RealTick() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start()).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

// Local broken-down time of now.
std::tm LocalNow(long* microseconds = nullptr) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  if (microseconds) {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    *microseconds = static_cast<long>(us % 1000000);
    if (*microseconds < 0) *microseconds += 1000000;
  }
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

bool FastClock() {
  CheckFastOnce();
  return g_test_on.load();
}

uint32_t Tick() {
  if (FastClock()) return g_test_now.load();
  return RealTick();
}

void UseTestClock(bool on, uint32_t start) {
  CheckFastOnce();  // an explicit choice overrides the environment from here on
  g_test_now.store(start);
  g_test_on.store(on);
}

void AdvanceTestClock(uint32_t ms) { g_test_now.fetch_add(ms); }

void WaitPast(uint32_t base, uint32_t span) {
  if (FastClock()) {
    // Jump exactly to the first tick past the target, unless it already lies behind us.
    uint32_t now = g_test_now.load();
    if (static_cast<uint32_t>(now - base) <= span) g_test_now.store(base + span + 1);
    return;
  }
  // The moment the tick first reads past the target: the start of millisecond base + span + 1.
  auto sinceStart = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Start()).count();
  uint32_t passed = static_cast<uint32_t>(static_cast<uint64_t>(sinceStart)) - base;
  if (passed > span) return;
  const Clock::time_point target =
      Start() + std::chrono::milliseconds(sinceStart + static_cast<int64_t>(span - passed) + 1);
  // Sleep to a little before it (the scheduler oversleeps by some tens of microseconds), then
  // give the processor away until it comes: a waiting frame costs next to nothing.
  const auto early = target - std::chrono::microseconds(120);
  if (Clock::now() < early) std::this_thread::sleep_until(early);
  while (Clock::now() < target) std::this_thread::yield();
  while (static_cast<uint32_t>(RealTick() - base) <= span) std::this_thread::yield();
}

void SleepMs(uint32_t ms) {
  if (FastClock()) {
    AdvanceTestClock(ms);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

float SecondsSinceMidnight() {
  long us = 0;
  std::tm tm = LocalNow(&us);
  double s = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + us / 1e6;
  return static_cast<float>(s);
}

std::string DateText() {
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  return buf;
}

std::string TimeText() {
  std::tm tm = LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

}  // namespace plat
