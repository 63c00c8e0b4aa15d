// The panels of the aiming screens: the selected weapon's heading and power (or elevation) on
// six digit drums, the health of its host piece, its reload or shot cost, the crosshair after
// an aim change, the enemy castle plan with the target marker; the target choice panel; the
// special unit's panel. Each switches the aiming controls of its screen to the weapon's state.
#pragma once

#include <cstdint>

struct UiWidget;

namespace ui {

// Per weapon kind 34-51: the effect radius (world units) and its flag (0: the marker is a dot).
struct WeaponEffect {
  uint16_t radius;
  uint8_t flag;
};
WeaponEffect Hud_WeaponEffect(int kind);

// What the drums show for an aimed heading (half degrees) and castle rotation: the heading in
// degrees 0-359 and the rolling drum's source offset in strip rows x 2 (0-20, half digits).
int32_t Hud_DrumHeading(int32_t aimedHeading, int32_t rotation);
int32_t Hud_RollingDrumHalfDigits(int32_t aimedHeading);

// The reload span in ticks of a weapon kind for the local player.
int32_t Hud_ReloadSpan(int kind);
// The shot cost the aiming panel shows for a kind.
int32_t Hud_ShownShotCost(int kind);

// The octant (0 up, clockwise) of a target outside the castle box, with the offsets already
// turned by the castle's rotation.
int Hud_TargetOctant(int32_t dx, int32_t dz);
// Turns plan offsets by the castle rotation (0-3).
void Hud_TurnByRotation(int rotation, int32_t* dx, int32_t* dz);

int Hud_DrawEnemyCastlePlan(int player);
void Hud_DrawAimingPanel();
void Hud_DrawTargetPanel();
void Hud_DrawSpecialWeaponPanel();

// The widget of the current screen with the id (null when there is none).
UiWidget* Hud_FindWidget(int32_t id);
void Hud_DisableWidget(int32_t id);
void Hud_EnableWidget(int32_t id);
void Hud_SetWidgetEnabled(int32_t id, bool enabled);

}  // namespace ui
