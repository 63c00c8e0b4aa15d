/*
 * Keeps one row per screen type in a static array, with a parallel flag that tells filled rows
 * from empty ones. A fill checks the whole set before it touches anything, then clears the owner's
 * rows and copies the new ones in. Lookups hand out a pointer into the array, or null.
 */
#include "game/widgets/screen_table.h"

#include <cstdio>
#include <cstdlib>

namespace widgets {

namespace {

std::array<ScreenRow, kScreenTypeCount> g_Rows{};
std::array<bool, kScreenTypeCount> g_Filled{};

const char* OwnerName(ScreenOwner owner) {
  return owner == ScreenOwner::kFrontend ? "front end" : "interface";
}

}  // namespace

void Screens_Fill(ScreenOwner owner, std::span<const ScreenRow> rows) {
  if (const char* problem = Screens_Problem(rows, owner); problem != nullptr) {
    std::fprintf(stderr, "screen table: the %s's rows are refused: %s\n", OwnerName(owner),
                 problem);
    std::abort();
  }
  Screens_Clear(owner);
  for (const ScreenRow& row : rows) {
    const auto t = static_cast<size_t>(row.type);
    g_Rows[t] = row;
    g_Filled[t] = true;
  }
}

void Screens_Clear(ScreenOwner owner) {
  for (size_t t = 0; t < g_Rows.size(); ++t) {
    if (Screen_Owner(static_cast<ScreenType>(t)) != owner) continue;
    g_Rows[t] = ScreenRow{};
    g_Filled[t] = false;
  }
}

const ScreenRow* Screen_Row(int type) {
  if (!Screen_IsNamedType(type)) return nullptr;
  const auto t = static_cast<size_t>(type);
  // The pointer stays valid across a refill, but the row behind it changes.
  return g_Filled[t] ? &g_Rows[t] : nullptr;
}

bool Screen_IsMatchScreen(int type) {
  const ScreenRow* row = Screen_Row(type);
  return row != nullptr && row->matchScreen;
}

}  // namespace widgets
