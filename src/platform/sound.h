// Sound buffers over our own mixer (in place of DirectSound static buffers).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A handle; 0 is no buffer. Every call on a released (or never created) handle does nothing and
// reads as stopped, however many buffers were made and released since.
using SoundRef = uint64_t;

// Opens the audio device (SDL). With no device, or the dummy driver, a null device keeps
// advancing positions and status by Tick() time (real, fast or test clock), so the game runs
// silently. Before OpenAudio (and after CloseAudio) buffers only move through RenderAudio.
void OpenAudio();
void CloseAudio();
bool AudioIsNull();

// A static buffer from a WAV file: PCM 8/16/24/32-bit or float 32/64-bit, mono or stereo,
// converted to stereo 16-bit at the file's own rate (100..100000 Hz). On failure 0, and *error
// (when given) is "<path>: <reason>"; on success *error is cleared.
SoundRef CreateSoundFromWav(const std::string& path, std::string* error = nullptr);
// The same from a file's bytes already read; `name` stands for the path in *error.
SoundRef CreateSoundFromWavBytes(const std::string& bytes, const std::string& name, std::string* error = nullptr);
// A static buffer from interleaved stereo 16-bit frames; 0 for no frames or a rate outside
// 100..100000.
SoundRef CreateSoundFromPcm(const int16_t* stereo, size_t frames, int rate);
void SoundRelease(SoundRef s);

constexpr int kStatusStopped = 0, kStatusPlaying = 1, kStatusLooping = 4;
// Play once or looping. Play on a buffer that is playing keeps it playing (from where it is)
// and takes the new flag: a loop switched to once runs out at its end.
void SoundPlay(SoundRef s, bool loop);
// Starts `s` looping at the play position of `with`, at `volume`, in one step under the mixer's
// lock: a layer that joins a playing one never sounds a fragment from its own old place.
void SoundPlayInStep(SoundRef s, SoundRef with, int volume);
// Stops and keeps the position, so a later play resumes there.
void SoundStop(SoundRef s);
// 0 stopped; 1 playing once; 5 (playing | looping) playing in a loop. A one-shot that reaches
// its end stops with its position back at 0.
int SoundStatus(SoundRef s);
// Play position in bytes of the 16-bit stereo format: written values are aligned down to 4-byte
// frames and taken modulo the length.
uint32_t SoundGetPosition(SoundRef s);
void SoundSetPosition(SoundRef s, uint32_t bytes);
uint32_t SoundLengthBytes(SoundRef s);
// Frequency in Hz (resampled), clamped to 100..100000; the buffer's own rate at creation.
void SoundSetFrequency(SoundRef s, int hz);
int SoundGetFrequency(SoundRef s);
// Volume in hundredths of a decibel, -10000..0 (gain 10^(v/2000)), clamped; read back as set.
void SoundSetVolume(SoundRef s, int volume);
int SoundGetVolume(SoundRef s);
// Pan -10000..10000: the far channel is attenuated by |pan| hundredths of a decibel.
void SoundSetPan(SoundRef s, int pan);
int SoundGetPan(SoundRef s);

// Tests: mixes `frames` stereo frames at `rate` into out (interleaved) and advances every voice,
// as the audio callback would. Works on the null device too.
void RenderAudio(int16_t* out, size_t frames, int rate = 44100);

}  // namespace plat
