// The start-up limit: a minimal Qt program that shows one window with a label, a list and a
// button, their texts drawn (so that fonts are loaded), writes a line, and ends, as the
// Dirwarden probe does. Given a module's path, it loads that module first, as a start with a
// real domain does.
#include <dlfcn.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && !dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL)) return 1;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Domains:")));
    auto* list = new QListWidget;
    list->addItems({QStringLiteral("WinNT://CORP"), QStringLiteral("LDAP://DC=corp,DC=example")});
    layout->addWidget(list);
    layout->addWidget(new QPushButton(QStringLiteral("Users")));
    window.show();
    // Drawn before the end, as the main window is.
    window.grab();
    // What a user waits for ends here; the benchmark stops its clock at this line.
    std::puts("shown");
    std::fflush(stdout);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
