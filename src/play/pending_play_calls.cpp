// PLACEHOLDER: the player's rules of later work (HUD, rings, skills, party, arcade rounds, death
// fade, radar, interrogation, the episode ending's sequence); replace each with the real routine.
#include "play/placeholder_log.h"
#include "play/play.h"

void RunEpisodeEndingSequence() { NotePlaceholderCall("RunEpisodeEndingSequence"); }
void RunInterrogation() { NotePlaceholderCall("RunInterrogation"); }
void UseSkill() { NotePlaceholderCall("UseSkill"); }
void BuildSelectionRings() { NotePlaceholderCall("BuildSelectionRings"); }
void UpdatePartyMember() { NotePlaceholderCall("UpdatePartyMember"); }
void DrawGpsRadar() { NotePlaceholderCall("DrawGpsRadar"); }
void UpdateArcadeRound() { NotePlaceholderCall("UpdateArcadeRound"); }
void HandlePlayerDeath() { NotePlaceholderCall("HandlePlayerDeath"); }
void DrawHud() { NotePlaceholderCall("DrawHud"); }
