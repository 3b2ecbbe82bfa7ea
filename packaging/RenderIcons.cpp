// Writes the program icon for the desktop: SIZE/velmora.png for every size
// given, drawn by the code that draws the window icon, and
// scalable/velmora.svg, the same colour wheel as vector graphics.
//
// Usage: velmora_render_icons FOLDER SIZE...

#include <QColor>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/AppIcon.h"

namespace {

// The colour of the wheel's gradient at `fraction` of a turn (counter-
// clockwise from three o'clock), interpolated between the same stops as
// the window icon's gradient.
QColor WheelColor(double fraction) {
  QConicalGradient gradient = velmora::ColorWheelGradient(0, 0);
  const QGradientStops stops = gradient.stops();
  for (qsizetype i = 1; i < stops.size(); ++i) {
    if (fraction > stops[i].first) continue;
    const auto& [from, a] = stops[i - 1];
    const auto& [to, b] = stops[i];
    const double t = to > from ? (fraction - from) / (to - from) : 0.0;
    return QColor::fromRgbF(static_cast<float>(a.redF() + t * (b.redF() - a.redF())),
                            static_cast<float>(a.greenF() + t * (b.greenF() - a.greenF())),
                            static_cast<float>(a.blueF() + t * (b.blueF() - a.blueF())));
  }
  return stops.last().second;
}

// One degree wedges with a slight overlap (no seams between them), under a
// white centre that fades out toward the rim.
QString WheelSvg() {
  constexpr double kSize = 64, kCenter = kSize / 2, kRadius = kSize / 2 - 2;
  QString svg;
  QTextStream out(&svg);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
         "viewBox=\"0 0 64 64\">\n"
      << "  <defs>\n    <radialGradient id=\"white\" cx=\"32\" cy=\"32\" r=\"32\" "
         "gradientUnits=\"userSpaceOnUse\">\n"
      << "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"1\"/>\n"
      << "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
      << "    </radialGradient>\n  </defs>\n  <g stroke=\"none\">\n";
  auto point = [&](double degrees) {
    const double a = degrees * std::numbers::pi / 180;
    return QString("%1,%2").arg(kCenter + kRadius * std::cos(a), 0, 'f', 3)
        .arg(kCenter - kRadius * std::sin(a), 0, 'f', 3);
  };
  for (int degree = 0; degree < 360; ++degree) {
    const QColor color = WheelColor((degree + 0.5) / 360.0);
    out << "    <path fill=\"" << color.name() << "\" d=\"M32,32 L" << point(degree - 0.25)
        << " A" << kRadius << "," << kRadius << " 0 0,0 " << point(degree + 1.25) << " Z\"/>\n";
  }
  out << "  </g>\n  <circle cx=\"32\" cy=\"32\" r=\"" << kRadius
      << "\" fill=\"url(#white)\"/>\n</svg>\n";
  return svg;
}

bool WriteFile(const QString& name, const QByteArray& bytes) {
  QFile file(name);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: velmora_render_icons FOLDER SIZE...\n");
    return 2;
  }
  const QDir folder(args[1]);
  for (qsizetype i = 2; i < args.size(); ++i) {
    const int size = args[i].toInt();
    if (size < 8 || size > 1024 || !folder.mkpath(args[i])) return 1;
    if (!velmora::ColorWheel(size).save(folder.filePath(args[i] + "/velmora.png"), "PNG")) return 1;
  }
  if (!folder.mkpath("scalable")) return 1;
  return WriteFile(folder.filePath("scalable/velmora.svg"), WheelSvg().toUtf8()) ? 0 : 1;
}
