// PLACEHOLDER: the player's rules of later work (rings and the HUD's ring steps, skills,
// radar, interrogation); replace each with the real routine.
#include "play/hud.h"
#include "play/placeholder_log.h"
#include "play/play.h"

void RunInterrogation() { NotePlaceholderCall("RunInterrogation"); }
void UseSkill() { NotePlaceholderCall("UseSkill"); }
void BuildSelectionRings() { NotePlaceholderCall("BuildSelectionRings"); }
void DrawGpsRadar() { NotePlaceholderCall("DrawGpsRadar"); }
void DrawRowMarkers(int16_t) { NotePlaceholderCall("DrawRowMarkers"); }
void DrawSkillDrum(int16_t) { NotePlaceholderCall("DrawSkillDrum"); }
void DrawWeaponRingAndInput(int16_t) { NotePlaceholderCall("DrawWeaponRingAndInput"); }
