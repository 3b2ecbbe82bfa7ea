/*
 * Checks the byte layout of a saved example and that loading reads it back. It also checks that
 * damaged data is refused and that the title, empty and header-only cases are handled. FillExample
 * and SavedExample build a list of four commands with a snapshot and turn it into bytes, and the
 * offsets used here are positions in those bytes. The refusal cases check that a failed load
 * leaves the list empty and shows exactly one error box, which the scripted channel collects.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptedUserChannel.h"
#include "ShowTestSupport.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

using testing::FillExample;
using testing::SavedExample;
using namespace std::string_literals;

// Produces the little-endian bytes of a 32-bit value as the file stores them; for example, 1920
// gives 80 07 00 00.
std::string Int32Bytes(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
          static_cast<char>(u >> 24)};
}

class ShowListStream : public ::testing::Test {
 protected:
  ScriptedUserChannel channel_;
  ScopedUserChannel scoped_{channel_};
};

TEST_F(ShowListStream, FileLayout) {
  TShowList show;
  FillExample(show);
  const std::string bytes = SavedExample(show);
  EXPECT_EQ(bytes.substr(0, 6), "QVSHOW");
  EXPECT_EQ(bytes.substr(6, 4), Int32Bytes(4));
  EXPECT_EQ(bytes.substr(10, 4), Int32Bytes(1920));
  EXPECT_EQ(bytes[26], 2);  // window state
  EXPECT_EQ(bytes.substr(34, 11), std::string("Skin tones\0", 11));
  // The header ends at offset 86 with the command count. The first command is a 40-byte event at
  // 90, so the next command starts at 130.
  EXPECT_EQ(bytes.substr(86, 4), Int32Bytes(4));  // command count
  const std::string event = bytes.substr(90, 40);
  EXPECT_EQ(event.substr(0, 4), std::string("\0\x02\x08\0", 4));
  EXPECT_EQ(event.substr(4, 12), Int32Bytes(-5) + Int32Bytes(70000) + Int32Bytes(3));
  EXPECT_EQ(event.substr(16, 3), "\x01\0\xAA"s);
  EXPECT_EQ(event.substr(37, 3), "\xBB\0\0"s);
  const std::string note = "Mark the\r\nwhite sheet";
  // Each later command starts with a 4-byte kind. The note command then holds its delay, a length
  // and the text; the delay command holds 700; the image command holds a length and the name. The
  // snapshot ends the file.
  const std::string rest = std::string("\x01\0\0\0", 4) + Int32Bytes(2500) +
                           Int32Bytes(static_cast<std::int32_t>(note.size())) + note +
                           std::string("\x02\0\0\0", 4) + Int32Bytes(700) +
                           std::string("\x03\0\0\0", 4) + Int32Bytes(12) + "Portrait.jpg" +
                           show.Snapshot;
  EXPECT_EQ(bytes.substr(130), rest);
}

TEST_F(ShowListStream, RoundTrip) {
  TShowList show;
  FillExample(show);
  std::istringstream in(SavedExample(show));
  TShowList loaded;
  ASSERT_TRUE(loaded.LoadFromStream(in));
  ASSERT_EQ(loaded.Count(), 4);
  EXPECT_EQ(loaded.Header.TitleText(), "Skin tones");
  EXPECT_EQ(loaded.Header.ReferenceHeight, 57);
  EXPECT_EQ(loaded.Items(0)->Event.Y, 70000);
  EXPECT_EQ(loaded.Items(0)->Event.Kind, 0);
  EXPECT_EQ(loaded.Items(0)->Event.AnchorData, show.Items(0)->Event.AnchorData);
  EXPECT_EQ(loaded.Items(1)->Text, "Mark the\r\nwhite sheet");
  EXPECT_EQ(loaded.Items(1)->DelayMs, 2500);
  EXPECT_EQ(loaded.Items(2)->DelayMs, 700);
  EXPECT_EQ(loaded.Items(3)->Text, "Portrait.jpg");  // no file name: no folder
  EXPECT_EQ(loaded.Snapshot, show.Snapshot);
  // Saving the loaded list again gives the same bytes as the first save.
  EXPECT_EQ(SavedExample(loaded), SavedExample(show));
  EXPECT_TRUE(channel_.Boxes().empty());
}

TEST_F(ShowListStream, TitleKeepsFiftyCharactersAndEndsInNul) {
  TShowList show;
  show.Header.SetTitle(std::string(50, 'T') + "overflow");
  show.Header.Title[50] = 'X';  // never reaches the file
  show.Snapshot = testing::ExampleSnapshot();
  const std::string bytes = SavedExample(show);
  // The title keeps 50 characters, and the 51st byte written is NUL whatever Title[50] holds.
  EXPECT_EQ(bytes.substr(34, 51), std::string(50, 'T') + '\0');
  std::istringstream in(bytes);
  ASSERT_TRUE(show.LoadFromStream(in));
  EXPECT_EQ(show.Header.TitleText(), std::string(50, 'T'));
}

TEST_F(ShowListStream, ZeroCommandsStillCarryTheSnapshot) {
  TShowList show;
  // A list with no commands still writes its snapshot and reads it back.
  show.Snapshot = testing::ExampleSnapshot();
  std::istringstream in(SavedExample(show));
  TShowList loaded;
  ASSERT_TRUE(loaded.LoadFromStream(in));
  EXPECT_EQ(loaded.Count(), 0);
  EXPECT_EQ(loaded.Snapshot, show.Snapshot);
}

TEST_F(ShowListStream, ClearKeepsTheHeaderButTheTitle) {
  TShowList show;
  FillExample(show);
  show.FileName = "x.shw";
  // Clear empties the commands, snapshot, file name and title but keeps the rest of the header,
  // ScreenWidth here.
  show.Clear();
  EXPECT_EQ(show.Count(), 0);
  EXPECT_EQ(show.Snapshot, "");
  EXPECT_EQ(show.FileName, "");
  EXPECT_EQ(show.Header.TitleText(), "");
  EXPECT_EQ(show.Header.ScreenWidth, 1920);
}

struct BadExample {
  const char* name;
  std::string bytes;
  const char* message;
};

void PrintTo(const BadExample& e, std::ostream* os) { *os << e.name; }

class ShowListRefusal : public ShowListStream,
                        public ::testing::WithParamInterface<BadExample> {};

TEST_P(ShowListRefusal, ReportsAndKeepsNothing) {
  TShowList show;
  show.FileName = "demo.shw";
  // The list starts with a file name and one command, so the test can see that a failed load drops
  // the command and that the message uses the stored name.
  show.AddDelay(1);
  std::istringstream in(GetParam().bytes);
  EXPECT_FALSE(show.LoadFromStream(in));
  EXPECT_EQ(show.Count(), 0);
  EXPECT_EQ(show.Snapshot, "");
  ASSERT_EQ(channel_.Boxes().size(), 1u);
  EXPECT_EQ(channel_.Boxes()[0].text, GetParam().message);
  EXPECT_EQ(channel_.Boxes()[0].caption, kCaptionError);
}

std::string Valid() {
  TShowList show;
  FillExample(show);
  return SavedExample(show);
}

std::string Patched(std::size_t at, const std::string& bytes) {
  std::string s = Valid();
  s.replace(at, bytes.size(), bytes);
  return s;
}

const char* const kRead = "Example file demo.shw read error.";

// Offsets refer to Valid(): the version at 6, the count at 86, the first command's kind byte at 90
// and the note's text length at 138, four bytes past its delay. The cuts end inside the header at
// 60, inside the count at 88, four bytes after a huge count, inside the first event at 120, and at
// several points in the snapshot.
INSTANTIATE_TEST_SUITE_P(
    Hostile, ShowListRefusal,
    ::testing::Values(
        BadExample{"wrong_magic", Patched(0, "QVSHOX"), "File demo.shw is not a Velmora Example file."},
        BadExample{"version3", Patched(6, Int32Bytes(3)), "Incorrect Example version of demo.shw."},
        BadExample{"version5", Patched(6, Int32Bytes(5)), "Incorrect Example version of demo.shw."},
        BadExample{"empty", "", kRead},
        BadExample{"short_header", Valid().substr(0, 60), kRead},
        BadExample{"no_count", Valid().substr(0, 88), kRead},
        BadExample{"huge_count", Patched(86, Int32Bytes(0x7FFFFFFF)).substr(0, 94), kRead},
        BadExample{"negative_count", Patched(86, Int32Bytes(-1)), kRead},
        BadExample{"unknown_kind", Patched(90, "\x07"), kRead},
        BadExample{"cut_event", Valid().substr(0, 120), kRead},
        BadExample{"note_length_past_end", Patched(138, Int32Bytes(0x7FFFFFF0)), kRead},
        // A snapshot that does not read completely: with part of the
        // settings or colours the example's clicks would land elsewhere.
        BadExample{"no_snapshot", Valid().substr(0, Valid().size() - testing::ExampleSnapshot().size()), kRead},
        BadExample{"snapshot_cut_in_settings", Valid().substr(0, Valid().size() - testing::ExampleSnapshot().size() + 200), kRead},
        BadExample{"snapshot_without_collection", Valid().substr(0, Valid().size() - testing::ExampleSnapshot().size() + 415), kRead},
        BadExample{"snapshot_cut_in_colours", Valid().substr(0, Valid().size() - 3), kRead}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowListStream, HeaderOnlyLoadLeavesTheListEmpty) {
  TShowList show;
  show.HeaderOnly = true;
  // With HeaderOnly set beforehand, the load reads the header and returns true without any
  // commands or snapshot.
  std::istringstream in(Valid());
  ASSERT_TRUE(show.LoadFromStream(in));
  EXPECT_EQ(show.Count(), 0);
  EXPECT_EQ(show.Snapshot, "");
  EXPECT_EQ(show.Header.TitleText(), "Skin tones");
  EXPECT_EQ(show.Header.ScreenHeight, 1080);
}

}  // namespace
}  // namespace velmora
