// The sound list and the layers most sounds are built from.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"

namespace sfx {

struct Sound {
  std::string stem;  // file name without ".Wav"
  Buf buf;
};
// A job makes one sound or a family of sounds that belong together, named in `stems`.
struct Job {
  std::vector<std::string> stems;
  std::function<std::vector<Sound>()> make;
};

// Wraps a one-sound recipe: its generator is seeded from the stem.
Job One(const std::string& stem, std::function<Buf(Rng&)> make);

void AddWeaponSounds(std::vector<Job>& jobs);
void AddBodySounds(std::vector<Job>& jobs);
void AddVoiceSounds(std::vector<Job>& jobs);
void AddWorldSounds(std::vector<Job>& jobs);
void AddDeviceSounds(std::vector<Job>& jobs);
void AddMusic(std::vector<Job>& jobs);
std::vector<Job> AllJobs();

// --- layers, each mixed into a buffer at a time in seconds ---

// A short filtered noise burst: attack then exponential decay, band lo..hi Hz.
void AddNoiseBurst(Buf& b, Rng& rng, double at, double attack, double tau, double lo, double hi,
                   double gain, double length = 0);
// A resonant noise ping (mechanical click, tick, tap).
void AddClick(Buf& b, Rng& rng, double at, double hz, double q, double tau, double gain);
// A sine thump whose pitch falls from f0 to f1 (time constant `drop`), decaying with tau.
void AddThump(Buf& b, double at, double f0, double f1, double drop, double tau, double gain);
// A two-operator FM ping: carrier f, modulator f*ratio, index decaying with the amplitude:
// metal tinkles, bells, beeps.
void AddFm(Buf& b, double at, double f, double ratio, double index, double tau, double gain,
           double attack = 0.0005, double indexTau = 0);
// A delayed, darker copy of the whole buffer (outdoor slap-back).
void AddEcho(Buf& b, double delay, double gain, double lpHz);
// Soft saturation with make-up so that small signals keep their level.
void Drive(Buf& b, double amount);

}  // namespace sfx
