// Qt's widget and test headers, compiled once per build for every Qt test
// (see VelmoraPch.cmake).
#include <QtTest>
#include <QtWidgets>
