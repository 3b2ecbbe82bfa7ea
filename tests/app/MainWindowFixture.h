#pragma once
// The main window as most main-window tests need it: shown and exposed in a
// fresh test program folder, with the test's channel answering it.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>
#include <memory>

#include "ProgramFolderFixture.h"
#include "ScriptedUserChannel.h"
#include "app/MainWindow.h"
#include "platform/UserChannel.h"
#include "windows/MDIChild.h"

namespace velmora::testing {

struct MainWindowFixture {
  std::unique_ptr<ProgramFolderFixture> folder;
  TfrmMDIParent* window = nullptr;

  // False when the window never became exposed. The channel, when given,
  // replaces the message boxes the window installs for itself.
  bool Open(ScriptedUserChannel* channel = nullptr) {
    folder = std::make_unique<ProgramFolderFixture>();
    window = new TfrmMDIParent;
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    if (channel) {
      SetUserChannel(channel);
      channel->Clear();
    }
    return true;
  }

  // Deleting the window asks no close questions, but pictures left unsaved
  // would still count as unsaved work for anything watching; mark them saved.
  void Close() {
    if (window) {
      for (auto* child : window->findChildren<TfrmMDIChild*>()) child->SetSaved(true);
      delete window;
      window = nullptr;
    }
    SetUserChannel(nullptr);
    folder.reset();
  }
};

}  // namespace velmora::testing
