// The program's icon, read from its file only when asked: what it gives is what the file
// holds, as an icon read at once gives it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include "app/FileIcon.h"

namespace {

TEST(FileIcon, GivesWhatTheFileHoldsAndIsNullWithoutIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(qRgba(20, 120, 200, 255));
    ASSERT_TRUE(image.save(path));

    const QIcon lazy = app::fileIcon(path);
    const QIcon eager(path);
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(lazy.availableSizes(), eager.availableSizes());
    for (const QSize size : {QSize(48, 48), QSize(16, 16), QSize(256, 256)}) {
        EXPECT_EQ(lazy.actualSize(size), eager.actualSize(size));
        EXPECT_EQ(lazy.pixmap(size).toImage(), eager.pixmap(size).toImage());
    }
    EXPECT_TRUE(app::fileIcon(dir.filePath("none.png")).isNull());
}

}  // namespace
