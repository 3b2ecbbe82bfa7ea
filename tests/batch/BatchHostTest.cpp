// The host of one batch job: what it answers, what it keeps as the reason
// a file failed, and that a job's questions and messages stay with its own
// host even while another job runs beside it in the same process.

#include <thread>

#include "BatchTestSupport.h"
#include "batch/BatchHost.h"
#include "batch/BatchJob.h"
#include "control/AnalysisMessages.h"

namespace velmora::testing {
namespace {

TEST(BatchHost, BoxesAreAnsweredAsTheCommandLineSaysAndKeptAsReasonsOrNotes) {
  struct Case {
    const char* Name;
    unsigned Flags;
    bool AnswerYes;
    int Answer;
    bool Reason;  // else a note
  };
  const Case cases[] = {
      {"error", MB_OK | MB_ICONERROR, false, IDOK, true},
      {"warning", MB_OK | MB_ICONWARNING, true, IDOK, true},
      {"information", MB_OK | MB_ICONINFORMATION, false, IDOK, false},
      {"question, no", MB_YESNO | MB_ICONWARNING, false, IDNO, true},
      {"question, yes", MB_YESNO | MB_ICONWARNING, true, IDYES, false},
      {"three buttons, no", MB_YESNOCANCEL | MB_ICONQUESTION, false, IDNO, true},
      {"ok or cancel", MB_OKCANCEL | MB_ICONQUESTION, true, IDCANCEL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBatchHost host(c.AnswerYes, TBackgroundAnswer::Usual);
    EXPECT_EQ(host.MessageBox("text", "Caption", c.Flags), c.Answer);
    const std::vector<std::string> expected{"text"};
    EXPECT_EQ(host.Reasons(), c.Reason ? expected : std::vector<std::string>{});
    EXPECT_EQ(host.Notes(), c.Reason ? std::vector<std::string>{} : expected);
  }
}

TEST(BatchHost, TheBackgroundQuestionTakesTheCommandLinesAnswer) {
  struct Case {
    TBackgroundAnswer Given;
    int Answer;
  };
  for (const Case& c : {Case{TBackgroundAnswer::Special, IDYES},
                        Case{TBackgroundAnswer::Usual, IDNO},
                        Case{TBackgroundAnswer::Cancel, IDCANCEL}}) {
    TBatchHost host(false, c.Given);
    TProgramConfiguration config;
    EXPECT_EQ(host.AskBackground(config), c.Answer);
    EXPECT_EQ(host.Reasons(), c.Answer == IDCANCEL
                                  ? std::vector<std::string>{kMsgBackgroundCancelled}
                                  : std::vector<std::string>{});
    EXPECT_FALSE(host.Busy());
  }
}

// Two jobs at once on two threads: a damaged file (the reader's message)
// and a question answered No (the analysis's question). Each report holds
// its own reason only.
TEST(BatchHost, JobsBesideEachOtherKeepTheirMessagesApart) {
  TempDir dir;
  WriteAllBytes(dir / "damaged.bmp", {'B', 'M', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  DibHolder congruent = MakePicture(12, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 12; ++x)
      SetPixel(congruent.Get(), x, y, x < 6 ? MakeRGB(200, 200, 200) : MakeRGB(20, 20, 190));
  WriteFixture(dir / "congruent.bmp", congruent);

  // What the reader says about the damaged file.
  std::vector<std::string> readerSays;
  {
    ScriptedUserChannel channel;
    ScopedUserChannel scope(channel);
    TOpenedPicture picture;
    EXPECT_FALSE(ReadPictureFile(dir / "damaged.bmp", TFileProgress{}, picture));
    for (const auto& box : channel.Boxes()) readerSays.push_back(box.text);
  }
  ASSERT_FALSE(readerSays.empty());

  TBatchOptions options;
  options.Regions = {{rkWhite, {0, 0, 6, 6}, {}}, {rkBlack, {6, 0, 12, 6}, {}}};
  TProgramConfiguration config;
  SetDefaultConfiguration(config);
  TJobReport damaged, questioned;
  {
    std::thread first([&] {
      TBatchHost host(options);
      damaged = RunBatchJob(options, config, dir / "damaged.bmp", dir / "a.bmp", host);
    });
    std::thread second([&] {
      TBatchHost host(options);
      questioned = RunBatchJob(options, config, dir / "congruent.bmp", dir / "b.bmp", host);
    });
    first.join();
    second.join();
  }
  EXPECT_FALSE(damaged.Succeeded);
  EXPECT_EQ(damaged.Reasons, readerSays);
  EXPECT_FALSE(questioned.Succeeded);
  EXPECT_EQ(questioned.Reasons, std::vector<std::string>{kMsgCongruentReferences});
}

}  // namespace
}  // namespace velmora::testing
