// The wave reader with the mixer: a buffer made from any bytes plays, loops, seeks and changes
// rate, volume and pan as the input's last bytes say, and mixes without a fault.
#include <vector>

#include "fuzz.h"
#include "platform/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes = fuzz::Text(data, size);
  std::string why;
  plat::SoundRef s = plat::CreateSoundFromWavBytes(bytes, "fuzz.wav", &why);
  if (s == 0) {
    fuzz::Check(!why.empty(), "a refused wave gives no reason");
    return 0;
  }
  const uint8_t* tail = data + (size >= 8 ? size - 8 : 0);
  plat::SoundSetFrequency(s, tail[0] * 400 - 2000);
  plat::SoundSetVolume(s, -10000 + tail[1] * 40);
  plat::SoundSetPan(s, tail[2] * 80 - 10000);
  plat::SoundSetPosition(s, static_cast<uint32_t>(tail[3]) << (tail[4] % 24));
  plat::SoundPlay(s, tail[5] & 1);
  std::vector<int16_t> out(2 * 2048);
  plat::RenderAudio(out.data(), 2048, tail[6] & 1 ? 22050 : 44100);
  fuzz::Check(plat::SoundGetPosition(s) <= plat::SoundLengthBytes(s), "the play position left the buffer");
  plat::SoundStop(s);
  plat::SoundRelease(s);
  return 0;
}
