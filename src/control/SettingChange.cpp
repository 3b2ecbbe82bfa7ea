/*
 * Keeps one process-wide registry of settings observers, numbered from 1, and calls them in number
 * order on NotifySettingChanges.
 */
#include "control/SettingChange.h"

#include <map>
#include <vector>

namespace velmora {
namespace {

struct TObservers {
  std::map<int, TSettingsObserver> ByNumber;
  int Next = 1;
};

TObservers& Observers() {
  // Built on first use, so a subscription made during another file's static initialisation still
  // finds it.
  static TObservers observers;
  return observers;
}

}  // namespace

int SubscribeSettingChanges(TSettingsObserver observer) {
  TObservers& observers = Observers();
  const int number = observers.Next++;
  observers.ByNumber.emplace(number, std::move(observer));
  return number;
}

// Erasing an unknown or already removed number does nothing.
void UnsubscribeSettingChanges(int subscription) { Observers().ByNumber.erase(subscription); }

void NotifySettingChanges() {
  // A copy: an observer may subscribe or unsubscribe while it is told.
  std::vector<TSettingsObserver> current;
  for (const auto& [number, observer] : Observers().ByNumber) current.push_back(observer);
  for (const TSettingsObserver& observer : current) observer();
}

}  // namespace velmora
