// The whole road with real processes: a copy of the default device folder
// started with `sirwand-device start` (the driver host, the touch-driver stub
// the registry names, the handwriting input method, the recognition server
// that the input method starts), a synthesised word replayed with
// `sirwand-screen pen`, and the text field holding what `sirwand-recognize`
// reads from the same ink at the quality the input method's options send.

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "tests/device/device_fixture.h"
#include "tests/support/synthesised_ink.h"
#include "tests/support/tool_run.h"
#include "tests/support/waiting.h"

namespace sirwand::testing {
namespace {

namespace fs = std::filesystem;

// Each look at the device or the screen runs a tool; no need to ask more often.
constexpr std::chrono::milliseconds kPollInterval(100);

// The quality name of sirwand-recognize for the input method's stored
// options: "sdf" sets the piece mode and "sdp" the retry, each 0 when unset.
std::string QualityOfOptions(const ToolDevice& device) {
  return device.WithRegistry([] {
    auto store = platform::RegistryStore::OpenDevice();
    platform::RegKey key;
    auto byte = [&](std::u16string_view name) -> int {
      const auto value = key.QueryBinary(name);
      return value && !value->empty() ? (*value)[0] : 0;
    };
    int piece = 0, retry = 0;
    if (store->OpenKey(platform::RegRoot::CurrentUser, u"SOFTWARE\\Vorelith\\Velmora", &key) ==
        platform::RegResult::Success) {
      piece = byte(u"sdf");
      retry = byte(u"sdp");
    }
    if (piece == 1 && retry == 1) return std::string("best");
    if (piece == 0 && retry == 1) return std::string("middle");
    if (piece == 0 && retry == 0) return std::string("fast");
    return std::string("none");
  });
}

class WordRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if !SIRWAND_DEFAULT_MODELS
    GTEST_SKIP() << "needs the default models";
#endif
    const fs::path from = fs::path(SIRWAND_DEFAULT_DEVICE_DIR);
    if (!fs::exists(from / "Windows" / "VlmrRcgnLex.bin") || !fs::exists(from / "Windows" / "VlmrRcgn.dll")) {
      GTEST_SKIP() << "needs the default device folder with its models";
    }
    // The default device's programs, libraries and models, without its
    // registry or running state.
    for (const char* folder : {"Windows", "Program Files"}) {
      if (!fs::exists(from / folder)) continue;
      fs::copy(from / folder, device_.root() / folder,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    shots_ = fs::path(std::getenv("SIRWAND_TEST_TMP") ? std::getenv("SIRWAND_TEST_TMP") : "/tmp") / "word-road-shots";
    fs::create_directories(shots_);
  }

  // Starts the device as the build's default folder is started: a fresh
  // device's values, then `start`, which puts the stub in the plain
  // driver's place for the handwriting input method.
  void Start() {
    ASSERT_EQ(device_.Run("sirwand-device", {"prepare"}).ExitStatus, 0);
    const ToolResult start = device_.Run("sirwand-device", {"start"});
    ASSERT_EQ(start.ExitStatus, 0) << start.Err;
    // A fresh device greets the user with the first-use guide; the pen
    // reaches the writing panel once its close box is tapped.
    ASSERT_TRUE(WaitForWindow("SirwandIMGuide"));
    Shot("guide.png");
    device_.Tap(235 - 13, 30 + 13);
    ASSERT_TRUE(WaitForWindow("TchClientWnd"));
  }

  bool WaitForWindow(const std::string& window_class) {
    const bool shown = WaitUntil(
        [&] {
          const ToolResult windows = device_.Run("sirwand-screen", {"windows"});
          return windows.Out.find(window_class) != std::string::npos;
        },
        std::chrono::seconds(20), kPollInterval);
    EXPECT_TRUE(shown) << window_class << " not among\n" << device_.Run("sirwand-screen", {"windows"}).Out;
    return shown;
  }

  // The ink file of `word` in the synthesiser's hand `seed`.
  fs::path WriteInk(std::u16string_view word, uint64_t seed) {
    const fs::path file = device_.root() / "Temp" / ("word-" + std::to_string(seed) + ".ink");
    WriteSynthesisedInk(file, SIRWAND_LETTER_TEMPLATES, word, seed, "word road");
    return file;
  }

  void Shot(const std::string& name) {
    const ToolResult shot = device_.Run("sirwand-screen", {"shot", (shots_ / name).string()});
    EXPECT_EQ(shot.ExitStatus, 0) << shot.Err;
  }

  // Pixels of the live ink's colour (100, 100, 255) in a screenshot.
  int InkPixels(const std::string& name) {
    Shot(name);
    cairo_surface_t* picture = cairo_image_surface_create_from_png((shots_ / name).string().c_str());
    int ink = -1;
    if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS) {
      ink = 0;
      const int width = cairo_image_surface_get_width(picture);
      const int height = cairo_image_surface_get_height(picture);
      const int stride = cairo_image_surface_get_stride(picture);
      const unsigned char* data = cairo_image_surface_get_data(picture);
      for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) ink += (row[x] & 0x00FFFFFFu) == 0x006464FFu;
      }
    }
    cairo_surface_destroy(picture);
    return ink;
  }

  ToolDevice device_;
  fs::path shots_;
};

TEST_F(WordRoadTest, AWordWrittenWithThePenIsTypedAsTheRecogniserReadsIt) {
  Start();
  EXPECT_EQ(device_.Text(), "\n");
  const fs::path ink = WriteInk(u"\u0643\u062A\u0628", 1);
  const ToolResult read = RunTool("sirwand-recognize", {"--device", device_.root().string(), "--quality",
                                                        QualityOfOptions(device_), ink.string()});
  ASSERT_EQ(read.ExitStatus, 0) << read.Err;
  const std::string expected = WithoutNewline(read.Out);
  ASSERT_FALSE(expected.empty());

  const ToolResult pen = device_.Run("sirwand-screen", {"pen", ink.string()});
  ASSERT_EQ(pen.ExitStatus, 0) << pen.Err;
  // Taken as soon as the pen has lifted, before the word's timer.
  EXPECT_GT(InkPixels("word-written.png"), 0);

  // The input method ends the word with the space key.
  std::string typed;
  WaitUntil(
      [&] {
        typed = WithoutNewline(device_.Text());
        return typed == expected + " ";
      },
      std::chrono::seconds(30), kPollInterval);
  EXPECT_EQ(typed, expected + " ");
  // Once the word is sent its ink goes, over the text field and the desktop
  // alike.
  int left = -1;
  WaitUntil([&] { return (left = InkPixels("word-typed.png")) == 0; }, std::chrono::seconds(10), kPollInterval);
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace sirwand::testing
