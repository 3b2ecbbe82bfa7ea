// Qt's widget headers, compiled once per build for every target that uses
// them (see VelmoraPch.cmake).
#include <QtWidgets>
