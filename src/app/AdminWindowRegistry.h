#pragma once
// Tells the main window which window each of its administration buttons opens.
namespace app {

void registerAdminWindows();

}  // namespace app
