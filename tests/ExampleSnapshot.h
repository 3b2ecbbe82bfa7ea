#pragma once
// The snapshot of settings and collection that a recording starts with,
// for the examples tests write: an example whose snapshot does not read
// completely is refused as a damaged file.

#include <memory>
#include <sstream>
#include <string>

#include "control/Configuration.h"
#include "imaging/StreamString.h"
#include "model/RefColorList.h"

namespace velmora::testing {

inline std::string ExampleSnapshot(TProgramConfiguration settings, TRefColorList& collection) {
  std::ostringstream out;
  WriteConfiguration(out, false, settings);
  WriteStreamString(out, kCollectionMagic);
  collection.SaveToStream(out);
  return out.str();
}

// The settings of a first start and a collection of one colour.
inline std::string ExampleSnapshot() {
  TProgramConfiguration settings;
  SetDefaultConfiguration(settings);
  TRefColorList collection;
  collection.Add(std::make_unique<TRefColor>(TRefColor{true, 98, 122, 157, "Blue sky"}));
  return ExampleSnapshot(settings, collection);
}

}  // namespace velmora::testing
