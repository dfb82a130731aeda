// Writes every wave the game opens into the folder given as the first argument.
//   dm_sfxgen <folder> [stem ...]   (with stems: only those sounds)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include "kit.h"
#include "wav.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <output folder> [stem ...]\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  // With no stems given the range is empty, and an empty set means that everything is made.
  std::set<std::string> only(argv + 2, argv + argc);
  std::vector<sfx::Job> jobs = sfx::AllJobs();
  std::atomic<size_t> next{0};
  std::mutex mu;
  std::set<std::string> written;
  std::vector<std::string> errors;
  auto worker = [&]() {
    // The atomic increment hands each index to one worker, so the job list itself needs no lock.
    for (size_t j; (j = next++) < jobs.size();) {
      const sfx::Job& job = jobs[j];
      if (!only.empty() && std::none_of(job.stems.begin(), job.stems.end(), [&](const std::string& s) { return only.count(s) > 0; }))
        continue;
      std::vector<sfx::Sound> sounds = job.make();
      for (sfx::Sound& s : sounds) {
        if (std::find(job.stems.begin(), job.stems.end(), s.stem) == job.stems.end()) {
          std::lock_guard<std::mutex> lock(mu);
          errors.push_back("a job made " + s.stem + ", which it does not name");
          continue;
        }
        // A family is rendered whole even when one of its stems was asked for; the others are
        // dropped here.
        if (!only.empty() && !only.count(s.stem)) continue;
        std::string err;
        auto bytes = sfx::WavBytes(sfx::ToPcm16(s.buf), s.buf.rate);
        bool ok = sfx::WriteFileIfChanged(dir + "/" + s.stem + ".Wav", bytes, &err);
        // Taken after the file is written, so that workers write in parallel and wait just for the
        // shared lists.
        std::lock_guard<std::mutex> lock(mu);
        if (!ok) errors.push_back(err);
        // The stem is recorded even after a failed write, which keeps the check below from also
        // calling it unknown.
        if (!written.insert(s.stem).second) errors.push_back("two sounds named " + s.stem);
      }
    }
  };
  // hardware_concurrency may return 0 when the count is not known; the outer max still gives one
  // worker.
  unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  // The workers have been joined, so the shared lists are read here without the lock.
  for (const std::string& s : only)
    if (!written.count(s)) errors.push_back("no sound named " + s);
  for (const std::string& e : errors) std::fprintf(stderr, "dm_sfxgen: %s\n", e.c_str());
  if (!errors.empty()) return 1;
  std::printf("dm_sfxgen: %zu waves in %s\n", written.size(), dir.c_str());
  return 0;
}
