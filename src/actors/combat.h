// Combat: shots, damage, blood, obituaries and the flashlight cone.
#pragma once
#include <cstdint>

// One shot of a weapon. shooter: 0 or below the local player, 1..64 NPC slot shooter - 1,
// 100 + n party slot n (or the network player held there). Both are the caller's variables and
// are read again at every step: a step that equips another weapon changes the rest of the shot,
// and a network game recodes the local player's shooter. extra is not read; fromClone -1 fires
// from the Clone Satelite. Plays no sound.
void FireWeapon(int16_t& weapon, int16_t& shooter, int16_t extra, int16_t fromClone);
// The same with a shooter that need not be written back (the player's literal 0), and with
// neither written back (copies, expressions).
void FireWeapon(int16_t& weapon, int shooter, int16_t extra, int16_t fromClone);
void FireWeapon(int weapon, int shooter, int16_t extra, int16_t fromClone);

// One hit. target: 0..63 an NPC slot, 64 the local player, 65..68 party slot target - 65.
// attacker: a shooter code (0 or below also for area damage without an owner). damage is
// changed in place for an NPC (halved on a network player's stand-in, 0 when armour takes it).
void DamageActor(int16_t target, int16_t& damage, int16_t stun, int16_t attacker, int16_t melee,
                 int16_t gore, int16_t quiet);
// The same for a damage that need not be written back.
void DamageActor(int16_t target, int damage, int16_t stun, int16_t attacker, int16_t melee,
                 int16_t gore, int16_t quiet);

// Cos((d - a) / (b - a) * 1.57) for d up to b: 1 at d = a falling to 0 at d = b; 0 when b is 0,
// b equals a or d lies past b.
float Falloff(int16_t a, int16_t b, int16_t d);
// Blood sized by the damage of a hit at a point and height; victim is NPC slot + 1 (0 the
// player, a party member or no NPC): the undead's drops fade, the humans' stain the ground.
void SpawnBlood(int16_t x, int16_t y, int16_t height, int16_t damage, int16_t victim);
// Follows the line of fire on from (x, y) by eight steps of (dx, dy) and marks the first wall
// edge crossed leftward or upward with a splatter.
void TraceShotWalls(int16_t x, int16_t y, int16_t dx, int16_t dy);
// Every tenth death in the persistent world raises the present party members' courage.
void RaisePartyCourage();
// The host's chat line of how network player 0..3 died, sent to every client.
void BuildObituary(int16_t player);

// The flashlight: a triangle of additive light in front of the player (actor is not read;
// i is the trail entry while the light follows the mouse).
void DrawLightCone(int16_t actor, int16_t i);
// Under Absolute + Mouse control: the cursor's last five positions, each with a cone.
void DrawLightTrail();

// Sets the frequency of a bank sound to base + r * spread Hz (r drawn only when it is loaded):
// one shared buffer sounds different at every play.
void VaryLoadedSoundPitch(int16_t soundId, double base, double spread);
// The courage raise under the name the NPC rules use.
inline void RegenPlayersTick() { RaisePartyCourage(); }
