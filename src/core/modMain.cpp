#include "core/modMain.h"

namespace modMain {

bool g_blnIsWin98 = false;
bool g_blnIsWin2000 = false;
QString g_strLocalComputer;

void Main() {}

bool CheckAdsiVersion() {
    return false;
}

bool IsWin98() {
    return g_blnIsWin98;
}

bool IsWin2000() {
    return g_blnIsWin2000;
}

void SetEnvironment(bool isWin98, bool isWin2000, const QString& localComputer) {
    g_blnIsWin98 = isWin98;
    g_blnIsWin2000 = isWin2000;
    g_strLocalComputer = localComputer;
}

}  // namespace modMain
