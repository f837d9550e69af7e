// Creates the application, installs the platform and hands over to start-up.
#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "core/MainWindowLink.h"
#include "core/modMain.h"
#include "directory/DirError.h"
#include "platform/adsi/embedded/EmbeddedNetwork.h"
#include "platform/win32/LinuxSystemServices.h"

namespace {

// Stands in for the main window until the browsing windows exist: its caption shows what
// start-up handed over.
class StartWindow {
  public:
    modMain::MainWindowLink link() {
        return {[this](const QString& v) { window().setProperty("adsiVersion", v); },
                [this](const QString& os) { window().setProperty("osText", os); },
                [this] {
                    window().setWindowTitle(QStringLiteral("Dirwarden (") +
                                            window().property("adsiVersion").toString() +
                                            QStringLiteral("): ") +
                                            window().property("osText").toString());
                    window().show();
                    m_shown = true;
                }};
    }
    bool shown() const { return m_shown; }

  private:
    QWidget& window() {
        if (!m_window) m_window = std::make_unique<QWidget>();
        return *m_window;
    }
    std::unique_ptr<QWidget> m_window;
    bool m_shown = false;
};

// Without a network the program still starts; every directory call then fails and the
// windows report it.
void installPlatform() {
    platform::win32::installSystemServices();
    try {
        platform::installEmbeddedNetwork(platform::defaultNetworkPath());
    } catch (const directory::DirError& e) {
        std::fprintf(stderr, "dirwarden: the network cannot be opened: %s\n",
                     qPrintable(e.description()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    installPlatform();

    StartWindow mainWindow;
    modMain::SetMainWindow(mainWindow.link());
    modMain::Main();
    // Main shows nothing when a check failed; the program then ends.
    return mainWindow.shown() ? app.exec() : 0;
}
