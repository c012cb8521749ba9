// The page's events, read once a frame. Each is counted or set by a JS listener, so nothing runs
// inside the game between frames.
#ifdef __EMSCRIPTEN__

#include "engine/platform/web/WebPage.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <emscripten.h>

EM_JS(void, filch_page_install, (), {
  const page = Module.filchPage = {back: 0, hidden: document.visibilityState === "hidden"};
  // The back gesture walks the history: keep one entry of our own to catch it, every time.
  history.pushState({filch: 1}, "");
  window.addEventListener("popstate", () => {
    page.back++;
    history.pushState({filch: 1}, "");
  });
  document.addEventListener("visibilitychange", () => { page.hidden = document.visibilityState === "hidden"; });
});

EM_JS(int, filch_page_take_back, (), {
  const n = Module.filchPage.back;
  Module.filchPage.back = 0;
  return n;
});

EM_JS(int, filch_page_hidden, (), { return Module.filchPage.hidden ? 1 : 0; });
EM_JS(int, filch_page_width, (), { return window.innerWidth; });
EM_JS(int, filch_page_height, (), { return window.innerHeight; });
EM_JS(void, filch_page_sync, (), { FS.syncfs(false, (err) => { Module._filch_storage_synced(err ? 1 : 0); }); });
EM_JS(void, filch_page_exit, (int code), {
  Module.filchExitCode = code;
  console.log("filch exit " + code);
});

namespace engine::web {

namespace {

bool g_storageDirty = false;
bool g_syncing = false;
bool g_paused = false;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void filch_storage_synced(int failed) {
  g_syncing = false;
  // A copy that did not land is tried again after the next frame.
  if (failed) {
    g_storageDirty = true;
    Log::Warning("preferences: the copy to the browser's storage failed; trying again");
  }
}

void InstallPage() { filch_page_install(); }

void PumpPage(Engine& engine, SDL_Window* window) {
  int back = filch_page_take_back();
  for (int i = 0; i < back; ++i) engine.input().QueueBack();
  bool hidden = filch_page_hidden() != 0;
  if (hidden != g_paused) {
    g_paused = hidden;
    engine.SendApplicationPause(hidden);
    // A hidden tab may be closed without another frame: keep what is stored now.
    if (hidden) SyncStorage();
  }
  // The canvas takes the page's whole portrait screen; SDL scales it by the device's pixel ratio.
  int w = filch_page_width();
  int h = filch_page_height();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(window, w, h);
}

void StorageChanged() { g_storageDirty = true; }

void SyncStorage() {
  if (!g_storageDirty || g_syncing) return;
  g_storageDirty = false;
  g_syncing = true;
  filch_page_sync();
}

void ReportExit(int code) { filch_page_exit(code); }

}  // namespace engine::web

#endif
