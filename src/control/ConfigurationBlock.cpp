#include "control/ConfigurationBlock.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "control/Extended80.h"

namespace velmora {
namespace {

// Offsets of the fields inside the block.
enum Offset : std::size_t {
  oCreateNewWindow = 0x00,
  oCollectionRed = 0x04,
  oCollectionGreen = 0x05,
  oCollectionBlue = 0x06,
  oColorMode = 0x07,
  oLayerOperation = 0x09,
  oLayerRange = 0x0C,
  oGamma = 0x10,
  oAutoCorrection = 0x14,
  oParamsWindowVisible = 0x18,
  oParamsWindowLeft = 0x1C,
  oParamsWindowTop = 0x20,
  oWhiteLevel = 0x24,
  oBlackLevel = 0x25,
  oContrastWhite = 0x26,
  oContrastBlack = 0x27,
  oWhiteSheet = 0x28,
  oBlackPaint = 0x29,
  oFilterRange = 0x2C,
  oFilterPasses = 0x30,
  oPrintFontCharset = 0x34,
  oPrintFontColor = 0x38,
  oPrintFontName = 0x3C,  // length byte, then up to 255 characters
  oPrintFontPitch = 0x13C,
  oPrintFontSize = 0x140,
  oPrintFontStyle = 0x144,
  oPrintCopies = 0x148,
  oPrintUnits = 0x14C,
  oBackgroundLevel = 0x150,
  oResizeUnits = 0x15C,
  oResizeProportions = 0x160,
  oResolutionMode = 0x164,
  oPromptToSave = 0x168,
  oSaveCollectionOnExit = 0x169,
  oAdjustSizeAfterZoom = 0x16A,
  oProgressDelay = 0x16C,
  oOpenFilterIndex = 0x170,
  oSaveFilterIndex = 0x174,
  oJpegQuality = 0x178,
  oExampleSpeed = 0x17C,
  oTechniqueNumber = 0x180,
  oShowTechniquesAtStartup = 0x184,
  oMainLeft = 0x188,
  oMainTop = 0x18C,
  oMainWindowState = 0x190,
};

constexpr std::size_t kMaxFontNameLength = 255;

class BlockWriter {
 public:
  explicit BlockWriter(TConfigurationBlock& block) : block_(block) {}
  void U8(std::size_t at, std::uint8_t v) { block_[at] = v; }
  void Bool(std::size_t at, bool v) { block_[at] = v ? 1 : 0; }
  void U16(std::size_t at, std::uint16_t v) { Bytes(at, v, 2); }
  void I32(std::size_t at, std::int32_t v) { Bytes(at, static_cast<std::uint32_t>(v), 4); }
  void Single(std::size_t at, float v) { Bytes(at, std::bit_cast<std::uint32_t>(v), 4); }

 private:
  void Bytes(std::size_t at, std::uint32_t v, int count) {
    for (int i = 0; i < count; ++i) block_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }
  TConfigurationBlock& block_;
};

class BlockReader {
 public:
  explicit BlockReader(const TConfigurationBlock& block) : block_(block) {}
  std::uint8_t U8(std::size_t at) const { return block_[at]; }
  bool Bool(std::size_t at) const { return block_[at] != 0; }
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(Bytes(at, 2)); }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(Bytes(at, 4)); }
  float Single(std::size_t at) const { return std::bit_cast<float>(Bytes(at, 4)); }

 private:
  std::uint32_t Bytes(std::size_t at, int count) const {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v |= static_cast<std::uint32_t>(block_[at + i]) << (8 * i);
    return v;
  }
  const TConfigurationBlock& block_;
};

void EncodeFontName(const std::string& name, TConfigurationBlock& block) {
  const std::size_t length = std::min(name.size(), kMaxFontNameLength);
  block[oPrintFontName] = static_cast<std::uint8_t>(length);
  std::memcpy(block.data() + oPrintFontName + 1, name.data(), length);
}

std::string DecodeFontName(const TConfigurationBlock& block) {
  const std::size_t length = block[oPrintFontName];
  return std::string(reinterpret_cast<const char*>(block.data()) + oPrintFontName + 1, length);
}

template <typename T>
void Clamp(T& value, T low, T high) {
  value = std::clamp(value, low, high);
}

}  // namespace

TConfigurationBlock EncodeConfigurationBlock(const TProgramConfiguration& c) {
  TConfigurationBlock block{};
  BlockWriter w(block);
  w.Bool(oCreateNewWindow, c.CreateNewWindow);
  w.U8(oCollectionRed, c.CollectionRed);
  w.U8(oCollectionGreen, c.CollectionGreen);
  w.U8(oCollectionBlue, c.CollectionBlue);
  w.U8(oColorMode, c.ColorMode);
  w.U8(oLayerOperation, c.LayerOperation);
  w.I32(oLayerRange, c.LayerRange);
  w.Single(oGamma, c.Gamma);
  w.Bool(oAutoCorrection, c.AutoCorrection);
  w.Bool(oParamsWindowVisible, c.ParamsWindowVisible);
  w.I32(oParamsWindowLeft, c.ParamsWindowLeft);
  w.I32(oParamsWindowTop, c.ParamsWindowTop);
  w.U8(oWhiteLevel, c.WhiteLevel);
  w.U8(oBlackLevel, c.BlackLevel);
  w.Bool(oContrastWhite, c.ContrastWhite);
  w.Bool(oContrastBlack, c.ContrastBlack);
  w.Bool(oWhiteSheet, c.WhiteSheet);
  w.Bool(oBlackPaint, c.BlackPaint);
  w.I32(oFilterRange, c.FilterRange);
  w.U16(oFilterPasses, c.FilterPasses);
  w.U8(oPrintFontCharset, c.PrintFontCharset);
  w.I32(oPrintFontColor, c.PrintFontColor);
  EncodeFontName(c.PrintFontName, block);
  w.U8(oPrintFontPitch, c.PrintFontPitch);
  w.I32(oPrintFontSize, c.PrintFontSize);
  w.U8(oPrintFontStyle, c.PrintFontStyle);
  w.I32(oPrintCopies, c.PrintCopies);
  w.U8(oPrintUnits, c.PrintUnits);
  const TExtended80Bytes level = EncodeExtended80(c.BackgroundLevel);
  std::copy(level.begin(), level.end(), block.begin() + oBackgroundLevel);
  w.I32(oResizeUnits, c.ResizeUnits);
  w.Bool(oResizeProportions, c.ResizeProportions);
  w.I32(oResolutionMode, c.ResolutionMode);
  w.Bool(oPromptToSave, c.PromptToSave);
  w.Bool(oSaveCollectionOnExit, c.SaveCollectionOnExit);
  w.Bool(oAdjustSizeAfterZoom, c.AdjustSizeAfterZoom);
  w.I32(oProgressDelay, c.ProgressDelay);
  w.I32(oOpenFilterIndex, c.OpenFilterIndex);
  w.I32(oSaveFilterIndex, c.SaveFilterIndex);
  w.U8(oJpegQuality, c.JpegQuality);
  w.I32(oExampleSpeed, c.ExampleSpeed);
  w.I32(oTechniqueNumber, c.TechniqueNumber);
  w.Bool(oShowTechniquesAtStartup, c.ShowTechniquesAtStartup);
  w.I32(oMainLeft, c.MainLeft);
  w.I32(oMainTop, c.MainTop);
  w.U8(oMainWindowState, c.MainWindowState);
  return block;
}

void DecodeConfigurationBlock(const TConfigurationBlock& block, TProgramConfiguration& c) {
  const BlockReader r(block);
  c.CreateNewWindow = r.Bool(oCreateNewWindow);
  c.CollectionRed = r.U8(oCollectionRed);
  c.CollectionGreen = r.U8(oCollectionGreen);
  c.CollectionBlue = r.U8(oCollectionBlue);
  c.ColorMode = r.U8(oColorMode);
  c.LayerOperation = r.U8(oLayerOperation);
  c.LayerRange = r.I32(oLayerRange);
  c.Gamma = r.Single(oGamma);
  c.AutoCorrection = r.Bool(oAutoCorrection);
  c.ParamsWindowVisible = r.Bool(oParamsWindowVisible);
  c.ParamsWindowLeft = r.I32(oParamsWindowLeft);
  c.ParamsWindowTop = r.I32(oParamsWindowTop);
  c.WhiteLevel = r.U8(oWhiteLevel);
  c.BlackLevel = r.U8(oBlackLevel);
  c.ContrastWhite = r.Bool(oContrastWhite);
  c.ContrastBlack = r.Bool(oContrastBlack);
  c.WhiteSheet = r.Bool(oWhiteSheet);
  c.BlackPaint = r.Bool(oBlackPaint);
  c.FilterRange = r.I32(oFilterRange);
  c.FilterPasses = r.U16(oFilterPasses);
  c.PrintFontCharset = r.U8(oPrintFontCharset);
  c.PrintFontColor = r.I32(oPrintFontColor);
  c.PrintFontName = DecodeFontName(block);
  c.PrintFontPitch = r.U8(oPrintFontPitch);
  c.PrintFontSize = r.I32(oPrintFontSize);
  c.PrintFontStyle = r.U8(oPrintFontStyle);
  c.PrintCopies = r.I32(oPrintCopies);
  c.PrintUnits = r.U8(oPrintUnits);
  TExtended80Bytes level;
  std::copy_n(block.begin() + oBackgroundLevel, level.size(), level.begin());
  c.BackgroundLevel = DecodeExtended80(level);
  c.ResizeUnits = r.I32(oResizeUnits);
  c.ResizeProportions = r.Bool(oResizeProportions);
  c.ResolutionMode = r.I32(oResolutionMode);
  c.PromptToSave = r.Bool(oPromptToSave);
  c.SaveCollectionOnExit = r.Bool(oSaveCollectionOnExit);
  c.AdjustSizeAfterZoom = r.Bool(oAdjustSizeAfterZoom);
  c.ProgressDelay = r.I32(oProgressDelay);
  c.OpenFilterIndex = r.I32(oOpenFilterIndex);
  c.SaveFilterIndex = r.I32(oSaveFilterIndex);
  c.JpegQuality = r.U8(oJpegQuality);
  c.ExampleSpeed = r.I32(oExampleSpeed);
  c.TechniqueNumber = r.I32(oTechniqueNumber);
  c.ShowTechniquesAtStartup = r.Bool(oShowTechniquesAtStartup);
  c.MainLeft = r.I32(oMainLeft);
  c.MainTop = r.I32(oMainTop);
  c.MainWindowState = r.U8(oMainWindowState);
}

void ClampConfigurationRanges(TProgramConfiguration& c) {
  Clamp<std::uint8_t>(c.ColorMode, 0, 1);
  Clamp<std::uint8_t>(c.LayerOperation, 0, 5);
  Clamp(c.LayerRange, -99, 100);
  // A NaN passes every comparison; it takes the neutral value instead.
  if (!std::isfinite(c.Gamma)) c.Gamma = 1.0f;
  Clamp(c.Gamma, 0.01f, 9.99f);
  Clamp<std::uint8_t>(c.WhiteLevel, 0, 4);
  Clamp<std::uint8_t>(c.BlackLevel, 0, 4);
  Clamp(c.FilterRange, -99, 100);
  Clamp<std::uint16_t>(c.FilterPasses, 1, 10);
  Clamp<std::uint8_t>(c.PrintFontPitch, 0, 2);
  Clamp<std::uint8_t>(c.PrintUnits, 0, 1);
  if (!std::isfinite(c.BackgroundLevel)) c.BackgroundLevel = 1.0L;
  Clamp(c.BackgroundLevel, 0.01L, 9.99L);
  Clamp(c.ResizeUnits, 0, 2);
  Clamp(c.ResolutionMode, 0, 2);
  Clamp(c.ProgressDelay, 0, 59);
  Clamp<std::uint8_t>(c.JpegQuality, 1, 100);
  Clamp(c.ExampleSpeed, 1, 20);
  Clamp(c.TechniqueNumber, 1, 16);
  Clamp<std::uint8_t>(c.MainWindowState, 0, 2);
}

}  // namespace velmora
