// The picture generator: draws every bitmap of the game's gfx folder, and a contact sheet of the
// pictures drawn for real, for review.
//   gfxgen <gfx folder> [--contact <png>] [--fonts <folder>] [--only <file>] [--png-dir <folder>]
// (--png-dir also writes every sheet as PNG, for looking at one picture closely)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "atlas.h"
#include "canvas.h"
#include "draw.h"
#include "image_io.h"
#include "sheets.h"

using namespace gfx;

namespace {

// Outcome of one sheet, stored at the same index as the sheet. A sheet skipped by --only keeps ok
// false and an empty error.
struct Result {
  std::vector<uint8_t> rgb;
  bool ok = false;
  std::string error;
};

void Label(Canvas& cv, int x, int y, const std::string& s) {
  TextStyle st;
  st.size = 13;
  st.colour = C(255, 255, 160);
  DrawText(cv, x, y, s, st);
}

// Lays the real pictures out in rows, each labelled above, over a dark checkerless grey so that
// black (the key) is visible as the background.
bool WriteContact(const std::string& path, const std::vector<Sheet>& sheets, const std::vector<Result>& res) {
  const int maxW = 1340, gap = 12, labelH = 18;
  struct Place {
    size_t i;
    int x, y;
  };
  // Positions are worked out before anything is drawn, because the canvas height depends on how
  // many rows the sheets fill.
  std::vector<Place> places;
  int x = gap, y = gap, rowH = 0;
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (!sheets[i].draw) continue;
    const Sheet& s = sheets[i];
    // Wraps when the sheet and its right gap would pass maxW. With sheets 640 wide, the first sits
    // at x = 12 and the second at 664 (664 + 640 + 12 = 1316 fits); the third would start at 1316
    // and moves to a new row.
    if (x + s.w + gap > maxW) {
      x = gap;
      y += rowH + gap;
      rowH = 0;
    }
    places.push_back({i, x, y});
    x += s.w + gap;
    // The tallest sheet of the row, label strip included, decides where the next row starts.
    rowH = std::max(rowH, s.h + labelH);
  }
  const int sampleH = 60;
  int H = y + rowH + gap + sampleH;
  Canvas cv(maxW, H);
  cv.Rect(0, 0, maxW, H, Solid(C(40, 40, 48)));
  for (auto& p : places) {
    const Sheet& s = sheets[p.i];
    Label(cv, p.x, p.y + 13, s.file + "  " + std::to_string(s.w) + "x" + std::to_string(s.h));
    // Filled for each placed sheet, since main calls this only after a full run without failures.
    const auto& rgb = res[p.i].rgb;
    for (int yy = 0; yy < s.h; ++yy)
      for (int xx = 0; xx < s.w; ++xx) {
        const uint8_t* q = &rgb[(static_cast<size_t>(yy) * s.w + xx) * 3];
        cv.Set(p.x + xx, p.y + labelH + yy, C(q[0], q[1], q[2]));
      }
  }
  // Text set from the font sheet the way the game lays it out, in both looks.
  for (size_t i = 0; i < sheets.size(); ++i)
    if (sheets[i].file == "text.bmp") {
      // The bottom 60 pixels are reserved for the two sample lines, so they can't overlap the
      // sheets above.
      int ty = H - sampleH;
      Label(cv, gap, ty + 12, "text.bmp as set by the game:");
      DrawTextSample(cv, gap + 220, ty, "Day 3 12:30pm  Cash: $1250  Body Count: 47  Hunger: 12 (Wow!)", res[i].rgb, false,
                     C(255, 255, 255));
      DrawTextSample(cv, gap + 220, ty + 22, "C:\\> LOGON KESTAV [3] ... ACCESS GRANTED; #42 <ok>", res[i].rgb, true,
                     C(120, 255, 120));
    }
  return WritePng(path, maxW, H, cv.ToRgb(false, false));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <gfx folder> [--contact <png>] [--fonts <folder>] [--only <file>] [--png-dir <folder>]\n", argv[0]);
    return 2;
  }
  std::string out = argv[1], contact, only, pngDir;
  // Options are read as name and value pairs; an unknown name is skipped together with its value.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--contact")) contact = argv[i + 1];
    else if (!std::strcmp(argv[i], "--fonts")) SetFontDir(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
    else if (!std::strcmp(argv[i], "--png-dir")) pngDir = argv[i + 1];
  }

  // Checked before drawing starts, so an atlas collision ends the run with no picture written.
  auto collisions = atlas::Collisions();
  if (!collisions.empty()) {
    for (auto& c : collisions) std::fprintf(stderr, "atlas: %s\n", c.c_str());
    return 1;
  }

  std::vector<Sheet> sheets = AllSheets();
  // Sized once before the threads start, so elements never move while workers hold references into
  // them.
  std::vector<Result> results(sheets.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to exactly one worker, so results need no lock. With 3
    // sheets and 4 threads, indices 0 to 2 are drawn and 3 to 6 just end the loops.
    for (size_t i; (i = next++) < sheets.size();) {
      const Sheet& s = sheets[i];
      if (!only.empty() && s.file != only) continue;
      // An exception leaving a thread function would terminate the program, so it is kept as text
      // and reported after the join.
      try {
        Canvas cv(s.w, s.h);
        if (s.draw) s.draw(cv);
        else DrawGrid(cv, s);
        // The pixels stay in results after the file is written, because the contact sheet is
        // composed from them.
        results[i].rgb = cv.ToRgb(s.keyed, s.hardEdges);
        results[i].ok = WriteBmp24(out + "/" + s.file, s.w, s.h, results[i].rgb);
        if (!results[i].ok) results[i].error = "cannot write " + out + "/" + s.file;
        // Cuts the four-character extension, so text.bmp becomes text.png.
        if (!pngDir.empty())
          WritePng(pngDir + "/" + s.file.substr(0, s.file.size() - 4) + ".png", s.w, s.h, results[i].rgb);
      } catch (const std::exception& e) {
        results[i].error = s.file + ": " + e.what();
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown; the outer max still gives one
  // worker.
  unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(work);
  // Every worker must be finished before results is read below.
  for (auto& t : pool) t.join();

  int failed = 0;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Must match the filter in the worker, or skipped sheets would count as failures.
    if (!only.empty() && sheets[i].file != only) continue;
    if (!results[i].ok) {
      std::fprintf(stderr, "gfxgen: %s\n", results[i].error.c_str());
      ++failed;
    }
  }
  if (failed) return 1;
  // The contact sheet needs the pixels of all drawn sheets, which a run with --only doesn't
  // produce.
  if (!contact.empty() && only.empty()) {
    try {
      if (!WriteContact(contact, sheets, results)) {
        std::fprintf(stderr, "gfxgen: cannot write %s\n", contact.c_str());
        return 1;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "gfxgen: contact sheet: %s\n", e.what());
      return 1;
    }
  }
  return 0;
}
