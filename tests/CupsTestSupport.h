#pragma once
// What the print tests share about the CUPS PDF queue that
// scripts/cups-pdf-queue.sh sets up and names in the environment.

#include <QDir>
#include <QSet>
#include <QString>
#include <QStringList>

#include "CiRun.h"

namespace velmora::testing {

// An environment setting of the queue, or `fallback` when it is not set.
inline QString CupsSetting(const char* name, const char* fallback) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString(fallback) : value;
}

// The PDF files in the queue's output folder, to see which a job added.
inline QSet<QString> PdfFiles(const QDir& dir) {
  const QStringList names = dir.entryList({"*.pdf"}, QDir::Files);
  return QSet<QString>(names.begin(), names.end());
}

}  // namespace velmora::testing
