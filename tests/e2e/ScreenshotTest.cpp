// Screenshots of headless runs: written as PNG at the reference resolution, at the asked time.
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

using testsupport::TempDir;

namespace {

// Puts the executable in front, so the tests list just the options.
std::vector<std::string> Filch(std::vector<std::string> args) {
  args.insert(args.begin(), FILCH_EXE);
  return args;
}

struct PngSize {
  int w = 0, h = 0;
};

// Gives 0 by 0 when the image cannot be loaded, so a missing or damaged file fails the size checks
// instead of crashing the test.
PngSize SizeOf(const std::string& path) {
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return {};
  PngSize size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

TEST(Screenshot, AHeadlessRunWritesThePngAtTheReferenceSize) {
  TempDir d;
  // The first shot falls in the middle of the run; the second is due at 2 s, exactly where
  // --run-for 2 ends.
  std::string data = d.File("data"), shot = d.File("loading.png"), later = d.File("later.png");
  auto r = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "2", "--screenshot",
                                   "1:" + shot, "--screenshot", "2:" + later, "--trace", d.File("t.jsonl")}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  PngSize size = SizeOf(shot);
  EXPECT_EQ(size.w, 1080);
  EXPECT_EQ(size.h, 1920);
  EXPECT_EQ(SizeOf(later).w, 1080) << "a screenshot on the last frame is still taken";

  // Taken on the frame that reaches the time, and said so in the trace.
  double shotAt = -1;
  // Matching the full path keeps the later shot from overwriting the time. Without a match shotAt
  // stays at -1 and the lower bound fails.
  for (const auto& l : testsupport::ReadJsonLines(d.File("t.jsonl")))
    if (l["ev"] == "log" && l["msg"] == "screenshot " + shot) shotAt = l["rt"].get<double>();
  // The window is one frame of 1/60 s wide: the first frame at or after 1 s must lie below about
  // 1.0167. The 1e-9 absorbs rounding in the summed frame times.
  EXPECT_GE(shotAt, 1.0 - 1e-9);
  EXPECT_LT(shotAt, 1.0 + 1.0 / 60);
}

TEST(Screenshot, BadRequestsAreUsageErrors) {
  TempDir d;
  std::string data = d.File("data");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The first five requests are malformed: no number, no file part, an empty file name, a negative
  // time and no value at all. The last two are well formed, but one run has no end and the other
  // stops at 1 s, before the shot at 3 s.
  const Case cases[] = {
      {{"--screenshot", "soon:a.png"}, "--screenshot needs SECONDS:FILE"},
      {{"--screenshot", "1"}, "--screenshot needs SECONDS:FILE"},
      {{"--screenshot", "1:"}, "--screenshot needs SECONDS:FILE"},
      {{"--screenshot", "-1:a.png"}, "--screenshot needs SECONDS:FILE"},
      {{"--screenshot"}, "--screenshot needs SECONDS:FILE"},
      {{"--screenshot", "3:" + d.File("a.png")}, "--headless needs --script or --run-for"},
      {{"--run-for", "1", "--screenshot", "3:" + d.File("a.png")}, "falls after --run-for 1 s"},
  };
  for (const Case& c : cases) {
    // The shared options go first, so the case with a bare --screenshot leaves it as the last
    // argument, with nothing after it to be taken as its value.
    std::vector<std::string> args{"--headless", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = testsupport::Run(Filch(args));
    EXPECT_EQ(r.exitCode, 2) << c.says << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(d.File("a.png")));
}

TEST(Screenshot, ARunThatEndsBeforeTheTimeOrCannotWriteFails) {
  TempDir d;
  std::string data = d.File("data");
  // Quits at 0.5 s, which leaves the shot asked for at 2 s untaken.
  testsupport::WriteFile(d.File("quit.jsonl"), "{\"at\": 0.5, \"quit\": true}\n");
  auto early = testsupport::Run(
      Filch({"--headless", "--data-dir", data, "--script", d.File("quit.jsonl"), "--screenshot", "2:" + d.File("a.png")}));
  EXPECT_EQ(early.exitCode, 2) << early.err;
  EXPECT_NE(early.err.find("ended before the screenshot time"), std::string::npos) << early.err;

  auto unwritable = testsupport::Run(Filch({"--headless", "--data-dir", data, "--run-for", "1", "--screenshot",
                                            "0:" + d.File("no/such/folder/a.png")}));
  // Code 1 and not 2: the request is valid and due in time, and it is the write into a missing
  // folder that fails.
  EXPECT_EQ(unwritable.exitCode, 1) << unwritable.err;
  EXPECT_NE(unwritable.err.find("cannot write the screenshot"), std::string::npos) << unwritable.err;
}

}  // namespace
