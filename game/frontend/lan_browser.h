// The three small screens around network play: the LAN browser that searches the local network
// and lists the games found, the host entry that starts hosting and opens the lobby, and the
// message screen with a text panel and an OK button.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct UiWidget;

namespace fe {

struct ScrollList;

constexpr int kLanBrowserRows = 7;
constexpr int kLanBrowserThumbOrigin = 271;
constexpr int kLanBrowserScrollRange = 41;
// A found game's description keeps at most this many bytes.
constexpr int kGameNameBytes = 99;

struct LanBrowserState {
  ScrollList* list = nullptr;
  UiWidget* join = nullptr;
  UiWidget* refresh = nullptr;
  UiWidget* back = nullptr;
};
extern LanBrowserState g_LanBrowser;

// The OK area of the message screen.
extern UiWidget* g_MessageOk;

// The message screen's text and the size of its box.
struct MessageScreenState {
  const char* text = nullptr;
  int32_t width = 0;
  int32_t height = 0;
};
extern MessageScreenState g_MessageScreen;

// Reads the game descriptions of a search result: at most `gamesFound` info blocks, each a
// 20-byte header with the payload length at byte 16 and the payload after it, walked from the
// start of the buffer up to the end marker (-1). A block is taken only when its length is
// 0 or more and leaves room for the end marker; the walk stops at the first that is not.
// Each description is the payload up to its first NUL, at most kGameNameBytes bytes.
std::vector<std::string> LanBrowser_ReadResults(const uint8_t* data, int size, int gamesFound);

void LanBrowser_Build();
void LanBrowser_Draw();
void LanBrowser_Free();
int LanBrowser_OnRowClick(UiWidget* widget);
int LanBrowser_OnJoin(UiWidget* widget);
int LanBrowser_OnRefresh(UiWidget* widget);
int LanBrowser_OnBack(UiWidget* widget);
// The games the open browser lists; 0 while it is closed.
int LanBrowser_GamesListed();

void HostGame_Build();
void HostGame_Exit();

// Shows the message screen with the text in a panel of the given size.
void MessageScreen_Open(const char* text, int width, int height);
void MessageScreen_Build();
void MessageScreen_Draw();

// Failure texts of the host entry and of a join.
extern const char kHostFailedText[];
extern const char kJoinFailedText[];

// A text button of these screens: caps and the middle by the area's state, the caption
// centred 20 pixels right of the left cap.
void TextButton_Draw(const UiWidget* area, int leftCapX, int y, const char* caption);

}  // namespace fe
