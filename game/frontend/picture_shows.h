// Full-screen pictures and films outside the menu frame: the logo and title shows at start-up,
// a feature picture after every match and all three at exit (each faded in, held, faded out),
// the chapters' films through the outside player, and the weapon picture after a film.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fe {

constexpr int kVideoCount = 34;

// The film stem and the weapon picture stem of a video index ("" for none or out of range).
const char* VideoName(int index);
const char* WeaponPictureName(int index);
// The video shown before a level of chapters 0-4, 0 for none (other chapters give 0).
int ChapterFilm(int chapter, int level);
// The film that closes a chapter after its last mission is won.
int ClosingFilm(int chapter);

// The disk path of the film of a video index; empty when there is none.
std::string FilmPath(int index);
// The player's argument vector for a film's path, argv[0] first.
std::vector<std::string> FilmPlayerArguments(const std::string& film);
// The film player setting: the environment's ZINNWACHT_FILM_PLAYER, else "binkplay".
std::string FilmPlayerSetting();

void Slideshow_Show(const char* file, float holdSeconds);
void Slideshow_ShowStartup();
void Slideshow_ShowIdle();
void Slideshow_ShowExit();
void Movie_Play();
// Why the last Movie_Play showed no film (the film or its player missing, or the player not
// started), for the player; null when it played or there was no film of that number.
const char* Movie_Unavailable();
void WeaponShow_Load();
void WeaponShow_Draw(int fade);
void WeaponShow_Free();

}  // namespace fe
