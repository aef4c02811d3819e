/*
 * Runs the application object and returns its result as exit code.
 */
#include <windows.h>

#include "app/win/MediaCatalogApp.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CMediaCatalogApp app;
  return app.Run();
}
