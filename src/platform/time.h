// Time: the 32-bit millisecond tick the frame pacing reads, the wait, and the wall clock.
#pragma once
#include <cstdint>
#include <string>

namespace plat {

// Milliseconds since some start, wrapping at 2^32; take differences modulo 2^32.
uint32_t Tick();
// Wait until Tick() - base > span (modulo 2^32), i.e. until more than `span` ms have passed since
// `base`. Sleeps most of the time and spins only for the last millisecond, so a waiting frame
// loop does not take a whole core. Under DREDMOOR_FAST=1 (or the test clock) time jumps straight
// to base + span + 1 instead.
void WaitPast(uint32_t base, uint32_t span);
// Sleep about `ms` milliseconds (advances the clock instead under the fast or test clock).
void SleepMs(uint32_t ms);

// The test clock: while on, Tick() returns a value that only moves when told to (or by the
// waits above), starting at `start`. Used by tests of pacing and by DREDMOOR_FAST=1.
void UseTestClock(bool on, uint32_t start = 0);
void AdvanceTestClock(uint32_t ms);
bool FastClock();  // true under DREDMOOR_FAST=1 or the test clock

// Wall clock, local time, C locale.
float SecondsSinceMidnight();  // the "Timer" of the original: seconds since midnight
std::string DateText();        // e.g. "12/21/2026"
std::string TimeText();        // e.g. "20:13:22"

}  // namespace plat
