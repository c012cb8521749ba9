/*
 * Plays sound through three audio players: one-shot effects, music and one looping effect. Callers
 * pass an SFX name, which the clip table turns into a path, or the path itself. Awake must bind
 * the players first; a call that finds its player missing logs once and does nothing. The SoundOn
 * and MusicOn preferences are checked as sounds are requested. A change of music normally runs as
 * a fade, and isChanging, nextFade_ and servingFade_ together keep fades in line so that one runs
 * at a time.
 */
#include "game/audio/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefStore.h"
#include "game/common/MyDebug.h"
#include "game/data/PrefKeys.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::AssetPath;
using engine::AudioSource;

namespace {

// Only a stored value of 1 counts as on.
bool SoundOn() { return Pref::Get(PrefKeys::SoundOn) == 1; }
bool MusicOn() { return Pref::Get(PrefKeys::MusicOn) == 1; }

// NaN and both infinities become 0, so even positive infinity is silent rather than full volume.
// std::clamp alone would let NaN through.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// The delay of a timed effect is made up for by playing it a little louder.
constexpr float kDelayBoost = 0.15f;
constexpr float kDuckVolume = 0.1f;
constexpr float kContinueVolume = 0.5f;

}  // namespace

// PlaySFX and PlayMusic are overloaded, so a cast picks each version, and the versions that take a
// path are registered under their own names ending in Clip.
void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  t.Field("soundPrefab", &SoundManager::soundPrefab)
      .Field("isChanging", &SoundManager::isChanging)
      .Field("loopVol", &SoundManager::loopVol)
      .Method("PlaySFX", static_cast<void (SoundManager::*)(SFX, float, float)>(&SoundManager::PlaySFX))
      .Method("PlaySFXClip",
              static_cast<void (SoundManager::*)(const AssetPath&, float, float)>(&SoundManager::PlaySFX))
      .Method("PlayMusic", static_cast<void (SoundManager::*)(SFX, float)>(&SoundManager::PlayMusic))
      .Method("PlayMusicClip", static_cast<void (SoundManager::*)(const AssetPath&, float)>(&SoundManager::PlayMusic))
      .Method("ChangeMusic", &SoundManager::ChangeMusic)
      .Method("IsMusicPlaying", &SoundManager::IsMusicPlaying)
      .Method("StopSFX", &SoundManager::StopSFX)
      .Method("StopMusic", &SoundManager::StopMusic)
      .Method("PauseMusic", &SoundManager::PauseMusic)
      .Method("ContinueMusic", &SoundManager::ContinueMusic)
      .Method("ChangeVolumn", &SoundManager::ChangeVolumn)
      .Method("playLoopSFX", &SoundManager::playLoopSFX)
      .Method("ResetLoop", &SoundManager::ResetLoop)
      .Method("PauseLoop", &SoundManager::PauseLoop)
      .Method("ContinueLoop", &SoundManager::ContinueLoop)
      .Method("GetClip", &SoundManager::GetClip)
      .Method("GetWinClip", &SoundManager::GetWinClip)
      .Method("GetLoseClip", &SoundManager::GetLoseClip)
      .Method("GetCoinClip", &SoundManager::GetCoinClip);
}
FILCH_REGISTER(SoundManager)

void SoundManager::Awake() {
  // The first manager stays; this one is inert.
  if (!Singleton<SoundManager>::Claim(this, SecondInstance::KeepFirst)) return;

  // The order of the children is the contract: 0 is effects, 1 is music, 2 is the loop. A missing
  // child leaves its handle empty.
  engine::Transform& t = transform();
  engine::Handle<AudioSource>* players[] = {&sfxPlayer, &musicPlayer, &LoopPlayer};
  for (size_t i = 0; i < 3; ++i)
    *players[i] = i < t.childCount() ? t.GetChild(i)->GetComponent<AudioSource>() : nullptr;
  if (!sfxPlayer || !musicPlayer || !LoopPlayer)
    engine::Log::Error("SoundManager " + gameObject()->Path() +
                       " needs three children with audio players (effects, music, loop)");
  // The loop player's object stays inactive until playLoopSFX turns it on.
  if (LoopPlayer) LoopPlayer->gameObject()->SetActive(false);
}

void SoundManager::OnDisable() {
  // The routines end with the object's deactivation: no fade is left to wait for.
  isChanging = false;
  // Tickets held by ended routines would never be served and would block later fades. With tickets
  // 3 and 4 dropped and nextFade_ at 5, serving moves to 5, so the next fade starts at once.
  servingFade_ = nextFade_;
}

void SoundManager::OnDestroy() {
  Singleton<SoundManager>::Release(this);
}

AudioSource* SoundManager::Player(const engine::Handle<AudioSource>& player, std::string_view which) {
  AudioSource* p = player.Get();
  if (!p)
    engine::Log::WarnOnce("SoundManager:" + std::string(which),
                          "SoundManager has no " + std::string(which) + " player: its sounds do nothing");
  return p;
}

SoundPrefab* SoundManager::Prefab() {
  SoundPrefab* p = soundPrefab.Get();
  if (!p) engine::Log::WarnOnce("SoundManager:prefab", "SoundManager has no clip table: its sounds do nothing");
  return p;
}

// Without a clip table this and the three getters below return an empty path.
AssetPath SoundManager::GetClip(SFX name) {
  SoundPrefab* p = Prefab();
  return p ? p->GetClip(name) : AssetPath{};
}
AssetPath SoundManager::GetWinClip() {
  SoundPrefab* p = Prefab();
  return p ? p->GetWinClip() : AssetPath{};
}
AssetPath SoundManager::GetLoseClip() {
  SoundPrefab* p = Prefab();
  return p ? p->GetLoseClip() : AssetPath{};
}
AssetPath SoundManager::GetCoinClip() {
  SoundPrefab* p = Prefab();
  return p ? p->GetCoinClip() : AssetPath{};
}

// ---- effects ----------------------------------------------------------------------------------------

void SoundManager::PlaySFX(SFX name, float vol, float time) { PlayClip(GetClip(name), vol, time, ToString(name)); }

void SoundManager::PlaySFX(const AssetPath& clip, float vol, float time) { PlayClip(clip, vol, time, {}); }

void SoundManager::PlayClip(const AssetPath& clip, float vol, float time, const std::string& traceName) {
  // The sound setting is checked here, when the effect is requested, for immediate and delayed
  // effects alike.
  if (!engine::Audio::LoadClip(clip) || !SoundOn()) return;
  if (time != 0) {
    StartCoroutine(DoPlayDelay(clip, vol, time, traceName));
    return;
  }
  if (AudioSource* sfx = Player(sfxPlayer, "effects")) sfx->PlayOneShot(clip, Clamp01(vol), traceName);
}

// Path and name are taken by value because the routine resumes after the caller's references may
// have ended. The boost turns 0.6 into 0.75, while 0.9 would pass 1 and is clamped.
engine::Routine SoundManager::DoPlayDelay(AssetPath clip, float vol, float time, std::string traceName) {
  co_await engine::WaitForSeconds{time};
  // "SoundOn" is not read again: an effect already waiting still sounds.
  if (AudioSource* sfx = Player(sfxPlayer, "effects")) sfx->PlayOneShot(clip, Clamp01(vol + kDelayBoost), traceName);
}

// Effects still waiting in DoPlayDelay are not cancelled and sound later.
void SoundManager::StopSFX() {
  AudioSource* sfx = Player(sfxPlayer, "effects");
  if (sfx && sfx->isPlaying()) sfx->Stop();
}

// ---- music ------------------------------------------------------------------------------------------

bool SoundManager::IsMusicPlaying() {
  AudioSource* music = Player(musicPlayer, "music");
  return music && music->isPlaying();
}

// Silent music starts directly; playing music goes through ChangeMusic, which fades to a different
// track.
void SoundManager::PlayMusic(SFX name, float vol) {
  AudioSource* music = Player(musicPlayer, "music");
  if (!music) return;
  if (!music->isPlaying()) PlayMusic(GetClip(name), vol);
  else ChangeMusic(name, vol, false, false);
}

// Does nothing while music is playing, so this overload never interrupts a track.
void SoundManager::PlayMusic(const AssetPath& clip, float vol) {
  AudioSource* music = Player(musicPlayer, "music");
  if (!music || !engine::Audio::LoadClip(clip) || music->isPlaying()) return;
  bool musicOn = MusicOn();
  music->SetClip(clip);
  music->SetVolume(Clamp01(vol));
  music->Play();
  if (!musicOn) music->Pause();  // loaded and paused, for ContinueMusic when music comes back on
}

void SoundManager::ChangeMusic(SFX name, float vol, bool noFade, bool useTime) {
  // With music off the current track is left as it is, unlike PlayMusic, which still loads its
  // clip.
  if (!MusicOn()) return;
  AudioSource* music = Player(musicPlayer, "music");
  AssetPath clip = GetClip(name);
  std::shared_ptr<const engine::AudioClip> next = engine::Audio::LoadClip(clip);
  if (!music || !next) return;
  std::shared_ptr<const engine::AudioClip> current = music->loadedClip();
  // By name, not by identity: two tables may name the same track through different files.
  if (!current || current->name != next->name) {
    if (!noFade) {
      StartCoroutine(FadeChangeMusic(clip, vol));
      return;
    }
    if (useTime) {
      // Read before the clip is replaced, so that the new track can take over at the same point.
      float position = music->time();
      music->SetClip(clip);
      music->SetVolume(Clamp01(vol));
      music->SetTime(position);
    } else {
      music->SetClip(clip);
      music->SetVolume(Clamp01(vol));
    }
    music->Play();
    return;
  }
  // The wanted track is already loaded: only its volume changes, and it is not restarted.
  music->SetVolume(Clamp01(vol));
  if (!music->isPlaying()) music->Play();
}

engine::Routine SoundManager::FadeChangeMusic(AssetPath clip, float vol) {
  // A target above 1 could never be reached by a player that stops at 1.
  vol = Clamp01(vol);
  MyDebug::Log(std::string("ISISIS:") + (isChanging ? "True" : "False"));
  // Fades asked for while one runs follow it in the order they were asked for.
  uint32_t ticket = nextFade_++;
  while (isChanging || ticket != servingFade_) co_await engine::NextFrame{};
  isChanging = true;

  AudioSource* music = musicPlayer.Get();
  // The fall is scaled by the starting volume, so it takes about half a second from any level:
  // from 0.8 it drops 1.6 per second. A start of 0 skips the loop.
  float start = music ? music->volume : 0.0f;
  while (music && music->volume > 0) {
    music->SetVolume(music->volume + start * -2.0f * engine::Time::deltaTime());
    co_await engine::NextFrame{};
    // Fetched again after each wait, since the player may have been destroyed meanwhile.
    music = musicPlayer.Get();
  }
  if (music) {
    music->SetClip(clip);
    if (!MusicOn()) {
      // Music went off during the fade: keep the new track loaded and paused at its volume.
      music->SetVolume(vol);
      music->Play();
      music->Pause();
    } else {
      music->Play();
      // The rise also takes about half a second, at twice the target per second. A target of 0
      // skips the loop.
      while (music && music->volume < vol) {
        music->SetVolume(music->volume + vol * 2.0f * engine::Time::deltaTime());
        co_await engine::NextFrame{};
        music = musicPlayer.Get();
      }
      // The last step can overshoot the target, so the exact volume is set at the end.
      if (music) music->SetVolume(vol);
    }
  }
  // Reached even when the player has vanished. A waiting fade needs both the cleared flag and its
  // own ticket number, so skipping either step would stall the queue.
  isChanging = false;
  ++servingFade_;
}

// Turns playing music down to 0.1 without halting it; PauseMusic is the call that halts it.
void SoundManager::StopMusic() {
  AudioSource* music = Player(musicPlayer, "music");
  if (music && music->isPlaying()) music->SetVolume(kDuckVolume);
}

void SoundManager::PauseMusic() {
  AudioSource* music = Player(musicPlayer, "music");
  if (music && music->isPlaying()) music->Pause();
}

void SoundManager::ContinueMusic() {
  AudioSource* music = Player(musicPlayer, "music");
  if (!music) return;
  // Music that is still playing goes to the fixed 0.5, not to the volume it had before StopMusic.
  if (music->isPlaying()) music->SetVolume(kContinueVolume);
  else music->UnPause();
}

// Returns the previous volume, so a caller can put it back later, or 0 when there is no music
// player.
float SoundManager::ChangeVolumn(float vol) {
  AudioSource* music = Player(musicPlayer, "music");
  if (!music) return 0;
  float before = music->volume;
  music->SetVolume(Clamp01(vol));
  return before;
}

// ---- the looping effect -------------------------------------------------------------------------------

void SoundManager::playLoopSFX(const AssetPath& clip, float volume) {
  AudioSource* loop = Player(LoopPlayer, "loop");
  if (!loop) return;
  loop->gameObject()->SetActive(true);
  loop->SetClip(clip);
  // The clip is set before this check, so with sound off it stays loaded and ContinueLoop can
  // start it later.
  if (!SoundOn()) return;
  loop->SetVolume(Clamp01(volume));
  loop->SetLoop(true);
  loop->Play();
}

void SoundManager::ResetLoop() {
  AudioSource* loop = Player(LoopPlayer, "loop");
  if (!loop) return;
  loop->gameObject()->SetActive(false);
  loop->Stop();
  // Dropping the clip leaves ContinueLoop nothing to resume, since it requires a loaded one.
  loop->SetClip({});
}

void SoundManager::PauseLoop() {
  AudioSource* loop = Player(LoopPlayer, "loop");
  if (!loop || !loop->isPlaying()) return;
  loop->Pause();
  // Recorded only when a playing loop is paused, so a repeated call keeps the first value.
  loopVol = loop->volume;
}

void SoundManager::ContinueLoop() {
  if (!SoundOn()) return;
  AudioSource* loop = Player(LoopPlayer, "loop");
  if (!loop || !loop->loadedClip()) return;
  // The play position separates the silent cases: at 0 the loop has not begun and is started,
  // while beyond 0 it was paused midway and resumes there. A loop already playing only takes the
  // remembered volume.
  if (loop->isPlaying()) {
    loop->SetVolume(loopVol);
  } else if (loop->timeSamples() <= 0) {
    loop->Play();
  } else {
    loop->UnPause();
  }
}

SoundManager* Sound() { return SoundManager::Instance(); }

}  // namespace game
