#include <QApplication>

#include "app/AppIcon.h"
#include "app/MainWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmora");
  QApplication::setWindowIcon(velmora::ProgramIcon());
  velmora::TfrmMDIParent window;
  window.show();
  return QApplication::exec();
}
