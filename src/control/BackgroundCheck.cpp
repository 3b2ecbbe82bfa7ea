#include <algorithm>
#include <cstdlib>

#include "control/Analysis.h"
#include "control/SettingsTable.h"
#include "engine/MathProcs.h"
#include "platform/UserChannel.h"

namespace velmora {
namespace {

// Below this share of the widest channel spread a channel counts as the
// background of the picture.
constexpr long double kBackgroundRatio = 0.5L;

// The weakest channel (0..2; the first on ties) and its spread relative to
// the widest one.
struct TWeakestChannel {
  int Channel = 0;
  long double Ratio = 2.0L;
};

TWeakestChannel FindWeakestChannel(TRGBPixel white, TRGBPixel black) {
  TLevels spread{};
  for (int k = 0; k < 3; ++k) spread[k] = std::abs(ChannelOf(white, k) - ChannelOf(black, k));
  const std::int32_t widest = std::max(MaxLevel(spread), 1);
  TWeakestChannel weakest;
  for (int k = 0; k < 3; ++k) {
    const long double ratio = static_cast<long double>(spread[k]) / widest;
    if (ratio < weakest.Ratio) weakest = {k, ratio};
  }
  return weakest;
}

void UseSpecialCorrection(const TOperationContext& context, TRGBPixel measuredWhite,
                          TRGBPixel& measuredBlack, int channel, TCorrectionParams& params) {
  // A level of 0 (a record never loaded) would divide by zero.
  const long double level = ClampedSetting(SettingOf(&TProgramConfiguration::BackgroundLevel),
                                           context.Config.BackgroundLevel);
  params.BackgroundOn = true;
  BuildBackgroundTable(Max3(measuredWhite.Blue, measuredWhite.Green, measuredWhite.Red),
                       params.BackgroundTable, static_cast<float>(1.0L / level));
  const float factor =
      params.BackgroundTable[Max3(measuredBlack.Blue, measuredBlack.Green, measuredBlack.Red)];
  std::uint8_t& weak = ChannelOf(measuredBlack, channel);
  weak = static_cast<std::uint8_t>(RoundHalfEven(static_cast<long double>(factor) * weak));
}

}  // namespace

bool CheckBackground(const TOperationContext& context, TRGBPixel measuredWhite,
                     TRGBPixel& measuredBlack, TCorrectionParams& params) {
  const TWeakestChannel weakest = FindWeakestChannel(measuredWhite, measuredBlack);
  params.BackgroundChannel = weakest.Channel + 1;
  params.BackgroundOn = false;
  if (weakest.Ratio > kBackgroundRatio) return true;

  switch (context.Host.AskBackground(context.Config)) {
    case IDYES:
      UseSpecialCorrection(context, measuredWhite, measuredBlack, weakest.Channel, params);
      return true;
    case IDNO:
      return true;
    default:
      return false;
  }
}

}  // namespace velmora
