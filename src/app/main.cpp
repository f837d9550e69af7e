// Creates the application, installs the platform and hands over to start-up.
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dirwarden"));
    return 0;
}
