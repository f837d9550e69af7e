#include "app/FileIcon.h"

#include <QFileInfo>
#include <QIconEngine>
#include <optional>

namespace app {

namespace {

// An icon of one image file, read when its pixels or sizes are first needed.
class FileIconEngine : public QIconEngine {
  public:
    explicit FileIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return loaded().availableSizes(mode, state);
    }
    // Asked whenever a window is made: answered without reading the image.
    bool isNull() override { return m_icon ? m_icon->isNull() : !QFileInfo::exists(m_path); }
    QString key() const override { return QStringLiteral("FileIconEngine"); }
    QIconEngine* clone() const override { return new FileIconEngine(*this); }

  private:
    const QIcon& loaded() {
        if (!m_icon) m_icon = QIcon(m_path);
        return *m_icon;
    }

    QString m_path;
    std::optional<QIcon> m_icon;
};

}  // namespace

QIcon fileIcon(const QString& path) {
    return QIcon(new FileIconEngine(path));
}

}  // namespace app
