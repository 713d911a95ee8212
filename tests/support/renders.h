#pragma once
// Renders tests keep for a person to look at: written only when
// ZELVO_RENDER_DIR names a directory (CTest sets one inside the build tree),
// never into the working directory.
#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>

namespace zelvo::testing {

inline void keepRender(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("ZELVO_RENDER_DIR");
  if (dir.isEmpty()) return;
  ASSERT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
  const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
  EXPECT_TRUE(image.save(path)) << path.toStdString();
  std::printf("render: %s\n", qPrintable(path));
}

}  // namespace zelvo::testing
