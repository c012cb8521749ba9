// The browser's side of the device, for the build that runs in a phone's browser page: the back
// gesture, the page's visibility, the canvas size, and the store's copy in IndexedDB.
#pragma once

namespace engine {

class Engine;
}  // namespace engine

struct SDL_Window;

namespace engine {

namespace web {

// Hooks the page's events once, before the first frame.
void InstallPage();
// Runs at the start of each frame: the back gesture as the back key, a hidden page as the app's
// pause (and shown again as its resume), and the window sized to the canvas's place on the page.
void PumpPage(Engine& engine, SDL_Window* window);
// Runs after each frame: copies the store to IndexedDB when it changed (one copy at a time).
void SyncStorage();
// The store calls this after every commit.
void StorageChanged();
// Tells the page the run is over (a script's quit): the automation reads it from the console.
void ReportExit(int code);

}  // namespace web
}  // namespace engine
