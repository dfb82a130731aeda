// Sound buffers over our own mixer (in place of DirectSound static buffers).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// A handle; 0 is no buffer. Every call on a released (or never created) handle does nothing and
// reads as stopped.
using SoundRef = uint32_t;

// Opens the audio device (SDL). With no device, or the dummy driver, a null device keeps
// advancing positions and status in real (or fast) time, so the game runs silently.
void OpenAudio();
void CloseAudio();
bool AudioIsNull();

// A static buffer from a WAV file: any PCM converted to stereo 16-bit at the file's own rate.
SoundRef CreateSoundFromWav(const std::string& path, std::string* error = nullptr);
// A static buffer from interleaved stereo 16-bit frames.
SoundRef CreateSoundFromPcm(const int16_t* stereo, size_t frames, int rate);
void SoundRelease(SoundRef s);

constexpr int kStatusStopped = 0, kStatusPlaying = 1, kStatusLooping = 4;
// Play once or looping. Play on a buffer that is playing keeps it playing (from where it is).
void SoundPlay(SoundRef s, bool loop);
void SoundStop(SoundRef s);
// 0 stopped; 1 playing once; 5 (playing | looping) playing in a loop.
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
