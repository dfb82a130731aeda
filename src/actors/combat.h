// Combat: shots, damage and blood, as the NPC rules call them.
#pragma once
#include <cstdint>

// One shot of the weapon by the shooter: 0 the player, 1..64 NPC slot + 1, 100 + n party slot n.
void FireWeapon(int16_t weapon, int16_t shooter, int16_t third, int16_t fromClone);
// Target 0..63 an NPC slot, 64 the player, 65..68 party member target - 65; attacker 0 the
// player, 1..99 NPC slot + 1, 100 + n party slot n.
void DamageActor(int16_t target, int16_t damage, int16_t stun, int16_t attacker, int16_t melee,
                 int16_t gore, int16_t quiet);
// A burst of blood drops at (x, y) for damage above 20.
void SpawnBlood(int16_t x, int16_t y, int16_t height, int16_t damage, int16_t victim);
// Every tenth call raises the present party members' courage (open world only).
void RaisePartyCourage();
inline void RegenPlayersTick() { RaisePartyCourage(); }
